/*
 * Runs posted tasks on one worker thread. Post and the destructor change the state under mutex_
 * and then signal wake_; Run counts each finished task in done_, which WaitIdle compares with
 * posted_.
 */
#include "engine/platform/UiThread.h"

namespace engine::platform {

UiThread::UiThread() : thread_([this] { Run(); }) {}

UiThread::~UiThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void UiThread::Post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        ++posted_;
    }
    wake_.notify_one();
}

void UiThread::WaitIdle() {
    std::unique_lock lock(mutex_);
    // Fixed here so later posts don't prolong the wait: with 5 posted and 3 done, it waits for two
    // more.
    const uint64_t target = posted_;
    idle_.wait(lock, [&] { return done_ >= target; });
}

void UiThread::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) return;  // stopping, and nothing left to run
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        // Unlocked so that a task can itself call Post. It must not call WaitIdle, as it is not
        // yet counted as done.
        lock.unlock();
        task();
        lock.lock();
        ++done_;
        idle_.notify_all();
    }
}

}  // namespace engine::platform
