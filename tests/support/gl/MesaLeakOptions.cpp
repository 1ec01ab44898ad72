// Linked into the test programs that draw with real GL (see tests/CMakeLists.txt): every sanitizer
// check stays on except the leak check, which Mesa's unloaded software driver trips.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif
