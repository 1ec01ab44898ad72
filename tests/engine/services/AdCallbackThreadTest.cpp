// A real SDK answers on a thread of its own: answers posted from other threads are queued under a
// lock and reach the game on its own thread, from the frame loop, never inside the posting call.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "AdNetworksFixture.h"

namespace {

class AdCallbackThread : public ads_testing::AdNetworksFixture {};

TEST_F(AdCallbackThread, AnswersFromWorkerThreadsArriveOnTheGameThreadInTheNextFrame) {
    Make(Rates(1));
    const std::thread::id game = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::atomic<int> posted{0};
    constexpr int kThreads = 4, kEach = 50;
    std::vector<std::thread> workers;
    workers.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                ads->PostFromAnyThread([&] { ranOn.push_back(std::this_thread::get_id()); });
                ++posted;
            }
        });
    for (auto& w : workers) w.join();
    EXPECT_TRUE(ranOn.empty()) << "nothing runs inside the posting call";
    StepFrames(1);
    ASSERT_EQ(ranOn.size(), static_cast<size_t>(posted.load()));
    for (const auto& id : ranOn) EXPECT_EQ(id, game);
}

}  // namespace
