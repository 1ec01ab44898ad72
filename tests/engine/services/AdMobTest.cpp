// Simulated AdMob: interstitials fill only once loaded, answers come after the latency from the frame
// loop, a destroyed interstitial reads not loaded, the rewarded video loads only when asked.
#include <gtest/gtest.h>

#include "AdNetworksFixture.h"

using engine::services::AdRequest;

namespace {

class AdMobTest : public ads_testing::AdNetworksFixture {};

// Rates(1) sets a latency of 2 seconds, so the waits of 1.9 and 0.1 seconds stop just short of the
// answer and then land on it. Reading the journal straight after LoadAd shows that no callback
// runs inside the call.
TEST_F(AdMobTest, ALoadAnswersAfterItsLatencyOnUnscaledTimeAndNeverInsideTheCall) {
    Make(Rates(1));
    world.SetTimeScale(0);  // a paused game: the network still answers
    auto ad = ads->admob().CreateInterstitial("unit");
    Listen(*ad);
    ad->LoadAd(AdRequest{});
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(ad->IsLoaded());
    StepSeconds(1.9);
    EXPECT_TRUE(heard.empty());
    StepSeconds(0.1);
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(AdMobTest, LoadOutcomesFollowTheChancesAndReachability) {
    // The load failure row keeps the fill chance at 1, so a failure has to win over a fill. The
    // offline row would fill too, so there reachability alone decides.
    const struct {
        const char* what;
        double fill, loadFailure;
        bool online;
        const char* expected;
    } cases[] = {
        {"filled", 1, 0, true, "loaded"},
        {"no fill", 0, 0, true, "failed: no fill"},
        {"load failure", 1, 1, true, "failed: network error"},
        {"offline", 1, 0, false, "failed: network unreachable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row builds its own world and never calls Make, so the fixture's ads stays null. The
        // row must ask netw.Showing(), because Overlay() would go through that null pointer.
        engine::World w;
        auto& netw = w.AddSystem<engine::services::AdNetworks>(w, Rates(c.fill, c.loadFailure));
        netw.SetReachability([online = c.online] { return online; });
        // The journal belongs to the fixture and outlives each row's world, so an answer from the
        // row before would spoil the comparison.
        heard.clear();
        auto ad = netw.admob().CreateInterstitial("unit");
        Listen(*ad);
        ad->LoadAd(AdRequest{});
        // 130 frames of 1/60 second are about 2.17 seconds, a little past the latency of 2.
        for (int i = 0; i < 130; ++i) w.Step(1.0 / 60);
        EXPECT_EQ(heard, std::vector<std::string>{c.expected});
        EXPECT_EQ(ad->IsLoaded(), std::string(c.expected) == "loaded");
        // Show is called in every row; without a fill it has to do nothing, so an overlay exists
        // in the first row alone.
        ad->Show();
        EXPECT_EQ(netw.Showing() != nullptr, std::string(c.expected) == "loaded");
    }
}

TEST_F(AdMobTest, AShownInterstitialOpensClosesAndIsUsedUp) {
    Make(Rates(1));
    auto ad = ads->admob().CreateInterstitial("unit");
    Listen(*ad);
    ad->Show();  // not loaded: nothing
    StepFrames(1);
    EXPECT_EQ(Overlay(), nullptr);
    ad->LoadAd(AdRequest{});
    StepSeconds(2);
    ad->Show();
    ASSERT_NE(Overlay(), nullptr);
    // Show uses the fill up at once, before any frame has run.
    EXPECT_FALSE(ad->IsLoaded());
    StepFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "opening"}));
    Overlay()->Close();  // too early: the countdown runs
    EXPECT_NE(Overlay(), nullptr);
    // Rates sets a countdown of 3 seconds. One frame has passed already, so this wait surely
    // reaches its end.
    StepSeconds(3);
    Overlay()->Close();
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(heard.size(), 2u) << "the close reaches the game from the frame loop";
    StepFrames(1);
    EXPECT_EQ(heard.back(), "closed");
    ad->LoadAd(AdRequest{});  // a used interstitial does not load again: the game makes a new one
    // 3 seconds are longer than the latency, so a second load would have filled by now if it had
    // been accepted.
    StepSeconds(3);
    EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(AdMobTest, ADestroyedInterstitialReadsNotLoadedAndDropsItsAnswer) {
    Make(Rates(1));
    auto loading = ads->admob().CreateInterstitial("unit");
    auto loaded = ads->admob().CreateInterstitial("unit");
    // Only the interstitial with a pending answer is listened to. An empty journal at the end
    // therefore means that Destroy dropped that answer.
    Listen(*loading);
    loaded->LoadAd(AdRequest{});
    StepSeconds(2);
    ASSERT_TRUE(loaded->IsLoaded());
    loading->LoadAd(AdRequest{});
    loading->Destroy();
    loaded->Destroy();
    StepSeconds(3);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(loading->IsLoaded());
    EXPECT_FALSE(loaded->IsLoaded());
    loaded->Show();
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(AdMobTest, TheRewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    for (const bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "watched" : "skipped");
        heard.clear();
        engine::World w;
        w.AddSystem<engine::ui::UiSystem>(w);
        auto& netw = w.AddSystem<engine::services::AdNetworks>(w, Rates(1));
        auto& video = netw.admob().RewardedVideo();
        Listen(video);
        EXPECT_FALSE(video.IsLoaded()) << "nothing loads before it is asked";
        video.LoadAd(AdRequest{}, "rewarded-unit");
        video.LoadAd(AdRequest{}, "rewarded-unit");  // a second request while loading is ignored
        // 121 frames are one more than the 2 seconds of latency need, which absorbs rounding in
        // the summed steps.
        for (int i = 0; i < 121; ++i) w.Step(1.0 / 60);
        ASSERT_TRUE(video.IsLoaded());
        video.Show();
        ASSERT_NE(netw.Showing(), nullptr);
        // The video lasts 6 seconds and may be skipped after 2, so each length ends 0.05 seconds
        // past the moment that matters.
        const double length = watch ? 6.05 : 2.05;
        for (double t = 0; t < length; t += 1.0 / 60) w.Step(1.0 / 60);
        if (watch) netw.Showing()->Close();
        else netw.Showing()->Skip();
        // Events reach the game from the frame loop, so the journal is complete only after one
        // more frame.
        w.Step(1.0 / 60);
        EXPECT_EQ(netw.Showing(), nullptr);
        std::vector<std::string> expected{"loaded", "opening", "started"};
        // The comparison is sensitive to order: the reward must be heard before the close.
        if (watch) expected.push_back("rewarded");
        expected.push_back("closed");
        EXPECT_EQ(heard, expected);
        EXPECT_FALSE(video.IsLoaded()) << "AdMob's rewarded video does not refill by itself";
    }
}

}  // namespace
