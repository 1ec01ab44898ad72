#include "engine/platform/UiThread.h"

#include "engine/core/Log.h"
#include "engine/core/Threads.h"

namespace engine::platform {

namespace {
// A task that throws fails alone: the thread goes on with the next.
void RunTask(const std::function<void()>& task) {
    try {
        task();
    } catch (const std::exception& e) {
        log::Get("Platform").error("a task on the UI thread failed: {}", e.what());
    } catch (...) {
        log::Get("Platform").error("a task on the UI thread failed");
    }
}
}  // namespace

UiThread::UiThread() {
    if (kOwnThreads) thread_ = std::thread([this] { Run(); });
}

UiThread::~UiThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void UiThread::Post(std::function<void()> task) {
    // Without threads of our own (a web page) each task runs at once, on the thread that posts it.
    if (!kOwnThreads) {
        RunTask(task);
        std::lock_guard lock(mutex_);
        ++posted_;
        ++done_;
        return;
    }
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
        lock.unlock();
        RunTask(task);
        lock.lock();
        ++done_;
        idle_.notify_all();
    }
}

}  // namespace engine::platform
