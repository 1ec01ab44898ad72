#pragma once
// The platform's UI thread (a phone's main UI thread, which toasts must be shown from): work posted
// here runs on a thread of its own, one task at a time, in the order it was posted. The destructor
// runs what is still queued, then joins, so nothing posted outlives its owner.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine::platform {

class UiThread {
public:
    UiThread();
    ~UiThread();
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    // Returns at once; `task` runs later on the UI thread.
    void Post(std::function<void()> task);
    // Blocks until every task posted before the call has run (tests, shutdown).
    void WaitIdle();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    uint64_t posted_ = 0;
    uint64_t done_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the members above exist (none in a page without threads)
};

}  // namespace engine::platform
