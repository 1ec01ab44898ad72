// Simulated ironSource: interstitials fill only once loaded; the rewarded video loads by itself after
// initialisation and after each show, and pays only when it plays to the end.
#include <gtest/gtest.h>

#include "AdNetworksFixture.h"

using engine::services::IronSourceAdUnit;

namespace {

class IronSourceTest : public ads_testing::AdNetworksFixture {
protected:
    engine::services::SimulatedIronSource& is() { return ads->ironSource(); }
};

TEST_F(IronSourceTest, InterstitialsFillOnlyWhenLoaded) {
    Make(Rates(1));
    Listen(is());
    is().LoadInterstitial();  // before init
    StepFrames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"i.loadFailed: interstitial not initialised"});
    is().Init("1a2b3c4d", IronSourceAdUnit::Interstitial);
    // 5 seconds are well past the latency of 2, so a load started by Init would show up here.
    StepSeconds(5);
    EXPECT_FALSE(is().IsInterstitialReady()) << "initialising loads no interstitial";
    heard.clear();
    is().LoadInterstitial();
    StepSeconds(2);
    EXPECT_TRUE(is().IsInterstitialReady());
    is().ShowInterstitial();
    StepFrames(1);
    EXPECT_FALSE(is().IsInterstitialReady());
    StepSeconds(3);
    Overlay()->Close();
    StepFrames(1);
    // The order counts: opening is reported before the show is confirmed.
    EXPECT_EQ(heard, (std::vector<std::string>{"i.ready", "i.opened", "i.showSucceeded", "i.closed"}));
    // Long enough for the latency and for the 5 second retry delay that Rates sets, so a refill by
    // either path would be seen.
    StepSeconds(5);
    EXPECT_FALSE(is().IsInterstitialReady()) << "no refill without a load";
    is().ShowInterstitial();
    StepFrames(1);
    EXPECT_EQ(heard.back(), "i.showFailed: no interstitial loaded");
}

TEST_F(IronSourceTest, TheRewardedVideoRefillsAndPaysOnlyWhenWatched) {
    Make(Rates(1));
    Listen(is());
    is().Init("1a2b3c4d", IronSourceAdUnit::RewardedVideo);
    StepSeconds(2);
    ASSERT_TRUE(is().IsRewardedVideoAvailable());
    // The skipped round comes first, so the watched round runs on a video that was refilled after
    // a skip.
    for (const bool watch : {false, true}) {
        SCOPED_TRACE(watch ? "watched" : "skipped");
        heard.clear();
        is().ShowRewardedVideo();
        // 2.05 seconds are just past the point where skipping is allowed, 6.05 just past the end
        // of the video.
        StepSeconds(watch ? 6.05 : 2.05);
        if (watch) Overlay()->Close();
        else Overlay()->Skip();
        StepFrames(1);
        // Showing uses the video up, so the loss of availability is heard before the opening.
        std::vector<std::string> expected{"r.unavailable", "r.opened", "r.started"};
        // The end and the reward are heard between start and close, and only in the watched round.
        if (watch) expected.insert(expected.end(), {"r.ended", "r.rewarded"});
        expected.push_back("r.closed");
        EXPECT_EQ(heard, expected);
        StepSeconds(2);
        EXPECT_TRUE(is().IsRewardedVideoAvailable()) << "refilled by itself";
    }
}

TEST_F(IronSourceTest, ShowFailuresAreReportedAndNothingOpens) {
    // Loads always fill and shows always fail, so the errors below come from the show itself and
    // not from a missing advert.
    Make(Rates(1, 0, 1));
    Listen(is());
    is().Init("1a2b3c4d", IronSourceAdUnit::RewardedVideo);
    is().Init("1a2b3c4d", IronSourceAdUnit::Interstitial);
    is().LoadInterstitial();
    StepSeconds(2);
    // Drops the ready and available answers, leaving only what the two shows cause.
    heard.clear();
    // Both shows are asked for in the same frame. Neither opens, so the second reports its own
    // failure and not that another advert is on screen.
    is().ShowInterstitial();
    is().ShowRewardedVideo();
    StepFrames(1);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_TRUE(Heard("i.showFailed: the interstitial failed to show"));
    EXPECT_TRUE(Heard("r.showFailed: the video failed to play"));
    EXPECT_FALSE(Heard("r.rewarded"));
}

TEST_F(IronSourceTest, PauseAndValidationOnlyReachTheLog) {
    Make();
    // Created after Make, so messages from setting up the networks stay out of the capture.
    testing_support::LogCapture log;
    is().OnApplicationPause(true);
    EXPECT_TRUE(is().Paused());
    is().OnApplicationPause(false);
    EXPECT_FALSE(is().Paused());
    // No ad unit has been initialised in this test, and the check reports through the log.
    is().ValidateIntegration();
    EXPECT_TRUE(log.Contains("application paused"));
    EXPECT_TRUE(log.Contains("application resumed"));
    EXPECT_TRUE(log.Contains("integration incomplete"));
}

}  // namespace
