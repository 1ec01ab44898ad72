// The networks at their worst against the pages that ask for adverts: nothing to show, every load
// failing, answers slower than the spacing, shows that fail, no internet, a first launch's consent
// never given (the networks never start). Whatever happens the game
// goes on: no crash, the chain's next option, the player told where there is nothing to watch, no
// reward from a video that did not play, nothing left on screen that cannot be closed, time running.
#include "MediationFixture.h"

#include <optional>
#include <ostream>

#include "support/WorldFixture.h"

namespace {

using ads_testing::Chances;
using ads_testing::MediationFixture;
using engine::services::AdSettings;
using game::AdScript;

struct FaultCase {
    const char* name;
    AdSettings chances;
    bool offline;
    std::optional<std::vector<std::string>> interstitials;  // shown by three result pages; unset: any
    bool toldNothingToWatch;                                // the rewarded request ends in a toast
    bool consentAwaited = false;                            // the privacy popup left unanswered
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

AdSettings Failing(double loadFailure, double showFailure, double latency) {
    AdSettings s = Chances(true, true, true);
    for (auto* r : {&s.admob, &s.videoNet, &s.ironSource}) {
        r->loadFailure = loadFailure;
        r->showFailure = showFailure;
        r->latency = latency;
    }
    return s;
}

class AdFaults : public MediationFixture, public testing::WithParamInterface<FaultCase> {};

TEST_P(AdFaults, TheGameGoesOnAndPaysOnlyForWatchedVideos) {
    const FaultCase& c = GetParam();
    afterBuild = [](game::PromoObjects& o) { o.ads->AdtoAdDelay = 3; };
    if (c.consentAwaited) LaunchAwaitingConsent(c.chances);
    else Launch(c.chances);
    if (c.offline) engine::platform::Reachability::Force(engine::platform::NetworkReachability::NotReachable);
    reader().adsOrderData = {0, 1, 2, 3};
    reader().rewardedAdsOrderData = {0, 1, 2};
    reader().internalAdsActive = 1;
    reader().showAdFromIndex = "1";
    int successes = 0, watched = 0;
    ads().rewardSuccessEvent = [&](bool rewarded) { successes += rewarded; };
    ads().RunActions(AdScript::myPage::menu, 1);
    StepSeconds(1);

    const auto close = [&] {
        if (auto* overlay = networks->Showing()) {
            const bool rewarded = overlay->Current().rewarded;
            Dismiss();
            if (rewarded) ++watched;
        } else {
            Dismiss();
        }
        EXPECT_EQ(OnScreen(), "") << "nothing is left on screen";
        EXPECT_EQ(world.time.TimeScale(), 1.0f);
    };
    std::vector<std::string> shown;
    for (int level = 1; level <= 3; ++level) {
        ads().RunActions(AdScript::myPage::inGame, level);
        StepSeconds(1);
        ads().RunActions(level == 2 ? AdScript::myPage::levelFail : AdScript::myPage::levelComplete, level);
        StepSeconds(2.7);
        shown.push_back(OnScreen());
        close();
        StepSeconds(3.5);

        ads().ShowRewardedVideo();
        StepFrames(2);
        if (OnScreen().empty() && c.toldNothingToWatch) {
            const std::string toast = Toast();
            EXPECT_TRUE(toast == "Ads are not ready to show.Please try again." ||
                        toast == "Ads are not ready. Please Tap again.")
                << toast;
        }
        close();
        ads().CallMethod("ShowVideoNetRewardedAd");  // the gift's video
        StepFrames(2);
        close();
    }
    if (c.interstitials) {
        EXPECT_EQ(shown, *c.interstitials);
    }
    EXPECT_EQ(successes, watched) << "one success per video played to the end";
    // Answers still on their way put nothing on screen by themselves.
    StepSeconds(12);
    EXPECT_EQ(networks->Showing(), nullptr);
    if (c.consentAwaited) {
        EXPECT_FALSE(networks->admob().Initialized() || networks->videoNet().IsInitialized() ||
                     networks->ironSource().ClientSideCallbacks())
            << "no network started without the consent";
    }
}

const std::vector<std::string> kHouseOnly = {"house", "house", "house"};
const std::vector<std::string> kNothing = {"", "", ""};

INSTANTIATE_TEST_SUITE_P(
    , AdFaults,
    testing::Values(FaultCase{"NoneReady", Chances(false, false, false), false, kHouseOnly, true},
                    FaultCase{"AllFailingToLoad", Failing(1, 0, 0.5), false, kHouseOnly, true},
                    FaultCase{"SlowerThanTheSpacing", Failing(0, 0, 10), false, std::nullopt, false},
                    FaultCase{"FailingToShow", Failing(0, 1, 0.5), false, kNothing, false},
                    FaultCase{"Offline", Chances(true, true, true), true, kNothing, true},
                    FaultCase{"ConsentNeverGiven", Chances(true, true, true), false, std::nullopt, true, true}),
    [](const testing::TestParamInfo<FaultCase>& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
