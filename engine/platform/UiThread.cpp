#include "engine/platform/UiThread.h"

#include "engine/core/Log.h"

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
        lock.unlock();
        // A task that throws fails alone: the thread goes on with the next.
        try {
            task();
        } catch (const std::exception& e) {
            log::Get("Platform").error("a task on the UI thread failed: {}", e.what());
        } catch (...) {
            log::Get("Platform").error("a task on the UI thread failed");
        }
        lock.lock();
        ++done_;
        idle_.notify_all();
    }
}

}  // namespace engine::platform
