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

namespace {

// The simulation itself answers loads from the networks' own thread: every load answer of the three
// networks comes back through the locked queue and still reaches the game on its thread, in the
// frame it is due.
TEST_F(AdCallbackThread, TheNetworksLoadAnswersComeBackFromTheirOwnThread) {
    Make(Rates(1));
    const std::thread::id game = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    const auto note = [&] { ranOn.push_back(std::this_thread::get_id()); };
    auto interstitial = ads->admob().CreateInterstitial("unit");
    interstitial->onAdLoaded.Subscribe(note);
    ads->admob().RewardedVideo().onAdLoaded.Subscribe(note);
    ads->ironSource().onInterstitialAdReady.Subscribe(note);
    ads->ironSource().onRewardedVideoAvailabilityChanged.Subscribe([&](bool) { note(); });
    interstitial->LoadAd(engine::services::AdRequest{});
    ads->admob().RewardedVideo().LoadAd(engine::services::AdRequest{}, "rewarded-unit");
    ads->ironSource().Init("b3d92f1e", engine::services::IronSourceAdUnit::RewardedVideo);
    ads->ironSource().Init("b3d92f1e", engine::services::IronSourceAdUnit::Interstitial);
    ads->ironSource().LoadInterstitial();
    ads->videoNet().Initialize("1234567", false);
    StepSeconds(1.9);
    EXPECT_TRUE(ranOn.empty() && heard.empty()) << "not before the latency";
    StepSeconds(0.2);
    EXPECT_EQ(ads->SdkThreadAnswers(), 6u) << "two AdMob loads, two ironSource, two VideoNet placements";
    EXPECT_EQ(ranOn.size(), 4u);
    for (const auto& id : ranOn) EXPECT_EQ(id, game);
    EXPECT_EQ(heard, (std::vector<std::string>{"ready video", "ready rewardedVideo"}));
    EXPECT_TRUE(interstitial->IsLoaded());
}

}  // namespace
