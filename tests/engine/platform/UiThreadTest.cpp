// Work posted to the platform's UI thread runs off the caller's thread, in order, and none is lost at
// shutdown.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/platform/UiThread.h"
#include "support/WorldFixture.h"

using engine::platform::UiThread;

TEST(UiThread, RunsPostedWorkInOrderOnItsOwnThread) {
    std::vector<int> order;  // touched by the UI thread only until WaitIdle returns
    std::thread::id ranOn;
    UiThread thread;
    for (int i = 0; i < 100; ++i)
        thread.Post([&, i] {
            order.push_back(i);
            ranOn = std::this_thread::get_id();
        });
    thread.WaitIdle();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(UiThread, RunsWhatIsQueuedBeforeItStops) {
    std::atomic<int> ran = 0;
    {
        UiThread thread;
        thread.Post([] { std::this_thread::yield(); });
        for (int i = 0; i < 50; ++i) thread.Post([&] { ++ran; });
    }
    EXPECT_EQ(ran, 50);
}

// A task that throws is logged and fails alone; the thread and the tasks after it go on.
TEST(UiThread, ATaskThatThrowsFailsAloneAndIsLogged) {
    testing_support::LogCapture log;
    std::vector<int> ran;
    UiThread thread;
    thread.Post([&] { ran.push_back(1); });
    thread.Post([] { throw std::runtime_error("toast renderer gone"); });
    thread.Post([] { throw 42; });
    thread.Post([&] { ran.push_back(2); });
    thread.WaitIdle();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Contains("a task on the UI thread failed: toast renderer gone"));
    EXPECT_EQ(log.CountAtLeast(spdlog::level::err), 2u);
}
