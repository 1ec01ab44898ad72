#pragma once
// Timed sequences: C++20 coroutines owned by a component. A sequence is a member function returning
// Sequence that waits with co_await:
//
//   Sequence GameManager::CountDown() {
//       co_await WaitSeconds(1.1f);     // game seconds (frozen at time scale 0)
//       co_await WaitRealSeconds(0.5f); // unscaled seconds
//       co_await NextFrame();           // resume on the next frame
//       co_await WaitUntil([&] { return request.IsDone(); });
//   }
//   StartSequence("CountDown", CountDown());
//
// Every wait resumes on a later frame than the one it began in, never in the same frame.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's libc++ keeps coroutines under std::experimental; the compiler takes them there
// as well, so the standard names are made to point at them. Its clang warns at every coroutine that
// the experimental names are deprecated, which this library leaves no way around: that one warning is
// off for the files that include this header.
#include <experimental/coroutine>
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstdint>
#include <functional>

namespace engine {

class World;

struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> done;
};

namespace detail {
struct Wait {
    enum class Kind { Frame, GameTime, RealTime, Until };
    Kind kind = Kind::Frame;
    double due = 0;
    uint64_t frame = 0;  // frame in which the wait began
    std::function<bool()> until;
};
}  // namespace detail

class Sequence {
public:
    struct promise_type {
        World* world = nullptr;
        detail::Wait wait;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace engine
