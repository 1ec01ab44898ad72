// Mesa's software driver leaves a few allocations behind when it is unloaded, after which the leak
// checker cannot even name them; every other sanitizer check stays on for the real-GL tests.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif
