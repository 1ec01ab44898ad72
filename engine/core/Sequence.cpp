/*
 * Records what a coroutine waits for. Each co_await of a wait type stores its kind, due time and
 * starting frame in the promise and then suspends, leaving it to whoever holds the handle to test
 * the wait and resume.
 */
#include "engine/core/Sequence.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Sequence::promise_type::unhandled_exception() {
    // A throwing sequence ends; the game goes on, as with any other failing behaviour.
    try {
        throw;
    } catch (const std::exception& e) {
        log::Get("Scene").error("a timed sequence stopped on an exception: {}", e.what());
    } catch (...) {
        log::Get("Scene").error("a timed sequence stopped on an unknown exception");
    }
}

std::suspend_always Sequence::promise_type::await_transform(WaitSeconds w) {
    // world must be set before the first resume, since each wait reads it; the suspended start
    // leaves time for that.
    wait = {detail::Wait::Kind::GameTime, world->time.Now() + Time::Seconds(w.seconds), world->time.FrameCount(), {}};
    return {};
}

std::suspend_always Sequence::promise_type::await_transform(WaitRealSeconds w) {
    wait = {detail::Wait::Kind::RealTime,
            world->time.UnscaledNow() + Time::Seconds(w.seconds),
            world->time.FrameCount(),
            {}};
    return {};
}

std::suspend_always Sequence::promise_type::await_transform(NextFrame) {
    wait = {detail::Wait::Kind::Frame, 0, world->time.FrameCount(), {}};
    return {};
}

std::suspend_always Sequence::promise_type::await_transform(WaitUntil w) {
    // The condition is stored without being called, so one that is already true still suspends.
    wait = {detail::Wait::Kind::Until, 0, world->time.FrameCount(), std::move(w.done)};
    return {};
}

}  // namespace engine
