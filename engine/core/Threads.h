#pragma once
// Whether the program may start threads of its own. A web page built without them (the browser
// build) cannot: there the work a thread of ours would do runs on the thread that asks for it.
namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kOwnThreads = false;
#else
inline constexpr bool kOwnThreads = true;
#endif

}  // namespace engine
