// Rewarded videos as the player asks for them: the rotating order, each chain's fallbacks and toasts,
// and one success per video watched to the end, from whichever network showed it.
#include "MediationFixture.h"

#include <ostream>

#include "support/WorldFixture.h"

namespace {

using ads_testing::Chances;
using ads_testing::MediationFixture;
using game::AdScript;
using game::GameEnumsData;

// The chain that starts with AdMob ends in this text, the chains that start with VideoNet or
// ironSource in the other. They are compared exactly, odd spacing included.
constexpr const char* kAdmobToast = "Ads are not ready to show.Please try again.";
constexpr const char* kOthersToast = "Ads are not ready. Please Tap again.";

class Rewarded : public MediationFixture {
protected:
    void Start(engine::services::AdSettings chances, std::vector<float> order = {1, 0, 2}) {
        Launch(std::move(chances));
        reader().rewardedAdsOrderData = std::move(order);
        ads().rewardSuccessEvent = [this](bool rewarded) { successes += rewarded; };
        ads().RunActions(AdScript::myPage::menu, 1);
        StepSeconds(1);  // VideoNet's and ironSource's videos load by themselves
    }
    // Watches what is on screen to its end (or skips it) and says which network it was.
    std::string Watch(bool skip = false) {
        StepFrames(2);
        std::string shown = OnScreen();
        Dismiss(skip);
        StepSeconds(1);  // the networks load their next videos
        return shown;
    }
    size_t AdmobRequests(const testing_support::LogCapture& log) const {
        size_t n = 0;
        for (const auto& l : log.Lines()) n += l.text.find("AdMob: rewarded video LoadAd") != std::string::npos;
        return n;
    }

    int successes = 0;
};

// Positions 0, 1, 2, 0 give codes 1, 0, 2, 1, and the fourth request leaves the position at 1.
TEST_F(Rewarded, TheOrderOneZeroTwoRotatesTheNetworkTriedFirst) {
    Start(Chances(true, true, true));
    std::vector<std::string> shown;
    for (int request = 0; request < 4; ++request) {
        ads().ShowRewardedVideo();
        shown.push_back(Watch());
    }
    // The first VideoNet video asks AdMob for one, which is loaded by the second request.
    EXPECT_EQ(shown, (std::vector<std::string>{"VideoNet", "AdMob", "ironSource", "VideoNet"}));
    EXPECT_EQ(successes, 4);
    EXPECT_EQ(GameEnumsData::rewardedAdsOrder, 1);
}

TEST_F(Rewarded, TheFirstAdmobChainWithNothingReadyAsksAdmobAndTellsThePlayer) {
    // AdMob fills but has not been asked yet, so the first request finds nothing and is the one
    // that asks.
    Start(Chances(true, false, false), {0, 0, 0});
    testing_support::LogCapture log;
    ads().ShowRewardedVideo();
    EXPECT_EQ(OnScreen(), "");
    EXPECT_EQ(Toast(), kAdmobToast);
    EXPECT_EQ(AdmobRequests(log), 1u);
    StepSeconds(1);
    ads().ShowRewardedVideo();
    EXPECT_EQ(Watch(), "AdMob") << "the next try finds it loaded";
    EXPECT_EQ(successes, 1);
    // The gift's video asks VideoNet without testing it: nothing to show, nothing paid.
    ads().ShowVideoNetRewardedAd();
    EXPECT_EQ(Watch(), "");
    EXPECT_EQ(successes, 1);
}

TEST_F(Rewarded, AnAdmobVideoPaysOnceAndTheNextIsAskedForWhenItCloses) {
    Start(Chances(true, false, false), {0, 0, 0});
    game::AdScriptProbe::RequestRewarded(ads());
    StepSeconds(1);
    // Starts after the first video was requested and loaded, so that request is not counted below.
    testing_support::LogCapture log;
    ads().ShowRewardedVideo();
    StepFrames(2);
    ASSERT_EQ(OnScreen(), "AdMob");
    auto* overlay = networks->Showing();
    while (!overlay->Watched()) world.Step(testing_support::kFrame);
    // The success comes when the video has been watched, while the advert is still open.
    StepFrames(2);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(AdmobRequests(log), 0u) << "not before it closes";
    // Closed by hand, not through Watch, so the state between the end of the video and its closing
    // can be checked. Closing must not pay a second time.
    overlay->Close();
    StepFrames(2);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(AdmobRequests(log), 1u);
}

TEST_F(Rewarded, AnotherNetworksVideoAsksAdmobAtOnceUnlessOneIsPending) {
    Start(Chances(true, true, false), {1, 1, 1});
    testing_support::LogCapture log;
    ads().ShowRewardedVideo();
    EXPECT_EQ(Watch(), "VideoNet");
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(AdmobRequests(log), 1u);
    ads().ShowRewardedVideo();
    EXPECT_EQ(Watch(), "VideoNet");
    EXPECT_EQ(successes, 2);
    // The second VideoNet video again tries to ask AdMob, but the request from the first still
    // holds an unshown video, so the count stays at 1.
    EXPECT_EQ(AdmobRequests(log), 1u) << "one is loaded and not yet shown";
}

// Both cases play on VideoNet, so the network alone cannot decide the payment: the placement and
// the way the video ended count too.
TEST_F(Rewarded, NoSuccessFromASkipOrTheInterstitialPlacement) {
    const struct {
        const char* name;
        std::function<void(AdScript&)> show;
        bool skip;
    } cases[] = {
        {"skipped", [](AdScript& a) { a.ShowVideoNetRewardedAd(); }, true},
        {"interstitial placement watched", [](AdScript& a) { a.ShowVideoNetAd(); }, false},
    };
    Start(Chances(false, true, false));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show(ads());
        EXPECT_EQ(Watch(c.skip), "VideoNet");
        // The counter is not reset between cases, so a wrong payment in the first would also fail
        // the second.
        EXPECT_EQ(successes, 0);
    }
}

TEST_F(Rewarded, AVideoThatFailsToShowPaysNothingAndLeavesNothingOnScreen) {
    auto chances = Chances(true, true, true);
    // Fill stays at 1, so the videos load and look ready; the failure comes only when one is
    // shown.
    chances.videoNet.showFailure = chances.ironSource.showFailure = chances.admob.showFailure = 1;
    // This order puts each network first once over the three requests.
    Start(chances, {2, 1, 0});
    game::AdScriptProbe::RequestRewarded(ads());
    StepSeconds(1);
    for (int request = 0; request < 3; ++request) {
        ads().ShowRewardedVideo();
        EXPECT_EQ(Watch(), "");
    }
    EXPECT_EQ(successes, 0);
}

TEST_F(Rewarded, TheGiftsVideoIsVideoNetsUntestedAndLeavesTheOrderAlone) {
    Start(Chances(true, true, true));
    game::AdScriptProbe::RequestRewarded(ads());
    StepSeconds(1);
    EXPECT_TRUE(ads().CallMethod("ShowVideoNetRewardedAd"));
    EXPECT_EQ(Watch(), "VideoNet");
    EXPECT_EQ(successes, 1);
    // The default order would also pick VideoNet at position 0, so the screen alone proves little;
    // the unmoved position shows that the rotation was bypassed.
    EXPECT_EQ(GameEnumsData::rewardedAdsOrder, 0);
}

TEST_F(Rewarded, ARequestBeforeTheFirstMenuVisitFindsAdmobNotLoadedAndAsksNothingOfIt) {
    // Launch instead of Start, because Start already makes the menu visit.
    Launch(Chances(true, false, false));
    reader().rewardedAdsOrderData = {0, 0, 0};
    testing_support::LogCapture log;
    ads().ShowRewardedVideo();
    EXPECT_EQ(Toast(), kAdmobToast);
    EXPECT_EQ(AdmobRequests(log), 0u);
    // The flag must stay false here: set without a real request, it would hold back the one made
    // after the menu visit.
    EXPECT_FALSE(game::AdScriptProbe::RewardedRequested(ads()));
    ads().RunActions(AdScript::myPage::menu, 1);
    ads().ShowRewardedVideo();
    EXPECT_EQ(AdmobRequests(log), 1u) << "after the menu visit it can";
}

TEST_F(Rewarded, AShortOrderSelectsNoChainButStillAdvances) {
    Start(Chances(true, true, true), {1});
    ads().ShowRewardedVideo();
    EXPECT_EQ(Watch(), "VideoNet");
    ads().ShowRewardedVideo();
    // Watch gave VideoNet time to load another video, so the empty screen means that no chain was
    // chosen for position 1.
    EXPECT_EQ(Watch(), "");
    EXPECT_EQ(GameEnumsData::rewardedAdsOrder, 2);
    ads().ShowRewardedVideo();
    // The wrap depends on three fixed positions, not on the length of the list, which is 1 here.
    EXPECT_EQ(GameEnumsData::rewardedAdsOrder, 0) << "wraps after the third position";
}

// One chain over which networks have a video.
struct RewardedCase {
    const char* name;
    float code;
    // The first flag also decides whether the test requests the AdMob video; the other two
    // networks load theirs unasked.
    bool admobLoaded, videoNetReady, ironSourceAvailable;
    const char* shown;  // "" with `toast` when none had one
    const char* toast;
};

void PrintTo(const RewardedCase& c, std::ostream* os) { *os << c.name; }

class RewardedChain : public Rewarded, public testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedChain, ShowsTheFirstNetworkWithAVideoOrSaysThereIsNone) {
    const RewardedCase& c = GetParam();
    Start(Chances(c.admobLoaded, c.videoNetReady, c.ironSourceAvailable), {c.code, c.code, c.code});
    if (c.admobLoaded) game::AdScriptProbe::RequestRewarded(ads());
    StepSeconds(1);
    ads().ShowRewardedVideo();
    EXPECT_EQ(Watch(), c.shown);
    // On the rows where a video is shown the expected toast is empty: falling back to another
    // network is not announced.
    EXPECT_EQ(Toast(), c.toast);
    // The first character of an empty string is the terminator, so this expects 0 when nothing was
    // shown and 1 otherwise.
    EXPECT_EQ(successes, *c.shown ? 1 : 0);
    // True on each row by different routes: an AdMob video asks for its successor on closing,
    // another network's video asks unless one is pending, and a chain that finds nothing asks as
    // it gives up.
    EXPECT_TRUE(game::AdScriptProbe::RewardedRequested(ads())) << "AdMob is asked for the next try";
}

INSTANTIATE_TEST_SUITE_P(, RewardedChain,
                         testing::Values(
                             // code, AdMob loaded, VideoNet ready, ironSource available
                             RewardedCase{"AdmobFirst", 0, true, true, true, "AdMob", ""},
                             RewardedCase{"AdmobThenVideoNet", 0, false, true, true, "VideoNet", ""},
                             RewardedCase{"AdmobThenIronSource", 0, false, false, true, "ironSource", ""},
                             RewardedCase{"AdmobNone", 0, false, false, false, "", kAdmobToast},
                             RewardedCase{"VideoNetFirst", 1, true, true, true, "VideoNet", ""},
                             RewardedCase{"VideoNetThenAdmob", 1, true, false, true, "AdMob", ""},
                             RewardedCase{"VideoNetThenIronSource", 1, false, false, true, "ironSource", ""},
                             RewardedCase{"VideoNetNone", 1, false, false, false, "", kOthersToast},
                             RewardedCase{"IronSourceFirst", 2, true, true, true, "ironSource", ""},
                             RewardedCase{"IronSourceThenAdmob", 2, true, true, false, "AdMob", ""},
                             RewardedCase{"IronSourceThenVideoNet", 2, false, true, false, "VideoNet", ""},
                             RewardedCase{"IronSourceNone", 2, false, false, false, "", kOthersToast}),
                         [](const testing::TestParamInfo<RewardedCase>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

}  // namespace
