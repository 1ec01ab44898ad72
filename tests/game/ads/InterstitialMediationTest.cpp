// Interstitials as the result pages ask for them: the gate (internet, start-from count, spacing), the
// rotating order, and each chain's choice over which networks have an advert.
#include "MediationFixture.h"

#include <ostream>

#include "engine/services/AdMob.h"
#include "support/WorldFixture.h"

namespace {

using ads_testing::Chances;
using ads_testing::MediationFixture;
using engine::platform::NetworkReachability;
using engine::platform::Reachability;
using game::AdScript;
using game::GameEnumsData;

class Interstitials : public MediationFixture {
protected:
    // The controller after a menu visit, with the configuration's values a test needs.
    void Start(engine::services::AdSettings chances, std::vector<float> order, int internalAds = 1, int adDelay = 3,
               const char* threshold = "1") {
        afterBuild = [adDelay](game::PromoObjects& o) { o.ads->AdtoAdDelay = adDelay; };
        Launch(std::move(chances));
        reader().adsOrderData = std::move(order);
        reader().internalAdsActive = internalAds;
        reader().showAdFromIndex = threshold;
        ads().RunActions(AdScript::myPage::menu, 1);
        StepSeconds(1);  // VideoNet's placements load
    }
    // One game: its start, a second of play, its result page, and what that page's attempt showed.
    std::string PlayAndFinish(int level, bool complete = true) {
        ads().RunActions(AdScript::myPage::inGame, level);
        StepSeconds(1);
        ads().RunActions(complete ? AdScript::myPage::levelComplete : AdScript::myPage::levelFail, level);
        StepSeconds((complete ? reader().LC_delay : reader().LF_Delay) + 1.2);
        std::string shown = OnScreen();
        Dismiss();
        return shown;
    }
};

// Five games over four positions: adsOrder goes 0, 1, 2, 3, 0 and ends at 1, so the fifth game is
// back at AdMob.
TEST_F(Interstitials, TheOrderZeroOneTwoThreeShowsEachNetworkInTurnWhenAllHaveAdverts) {
    Start(Chances(true, true, true), {0, 1, 2, 3});
    std::vector<std::string> shown;
    for (int level = 1; level <= 5; ++level) {
        // Odd levels are won and even ones lost, which shows that both result pages advance the
        // same position.
        shown.push_back(PlayAndFinish(level, level % 2 == 1));
        StepSeconds(3.5);  // past the spacing
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"AdMob", "VideoNet", "ironSource", "house", "AdMob"}));
    EXPECT_EQ(GameEnumsData::adsOrder, 1);
}

struct GateCase {
    const char* threshold;
    bool online;
    // The length of this list is also the number of attempts the test makes.
    std::vector<bool> proceeds;  // per attempt, the spacing passed between them
};

void PrintTo(const GateCase& c, std::ostream* os) {
    *os << "threshold " << c.threshold << (c.online ? "" : " offline");
}

class InterstitialGate : public Interstitials, public testing::WithParamInterface<GateCase> {};

TEST_P(InterstitialGate, OfflineAndBelowThresholdAttemptsOnlyCount) {
    const GateCase& c = GetParam();
    // With VideoNet at each position and the house advert off, an attempt that passes the gate can
    // be told from one that does not by the screen alone.
    Start(Chances(true, true, true), {1, 1, 1, 1}, 0, 3, c.threshold);
    // Forced only after Start, so the adverts were loaded while online and an offline attempt is
    // stopped by the gate, not by a lack of adverts.
    Reachability::Force(c.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                 : NetworkReachability::NotReachable);
    // The count starts at 1 because SetUp resets it to 1. With threshold 3, two attempts raise it
    // to 2 and 3 without showing anything; the third and fourth proceed, leave it at 3 and move
    // the position to 1 and 2.
    int counted = 1, position = 0;
    for (bool proceeds : c.proceeds) {
        ads().ShowAd();
        if (proceeds) ++position;
        else ++counted;
        EXPECT_EQ(GameEnumsData::adsOrder, position);
        EXPECT_EQ(GameEnumsData::showAdFromIndex, counted);
        // Checked before any frame is stepped: the attempt itself closes the gate, at once. An
        // attempt that was only counted leaves it open, so it costs the player no spacing.
        EXPECT_EQ(game::AdScriptProbe::GateOpen(ads()), !proceeds) << "only an attempt that proceeds spaces";
        StepFrames(3);
        EXPECT_EQ(OnScreen(), proceeds ? "VideoNet" : "");
        Dismiss();
        // Longer than the 3 s spacing, so the next attempt is judged by the connection and the
        // count alone.
        StepSeconds(3.5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , InterstitialGate,
    testing::Values(GateCase{"0", true, {true, true, true}}, GateCase{"1", true, {true, true, true}},
                    GateCase{"3", true, {false, false, true, true}}, GateCase{"0", false, {false, false}}),
    [](const testing::TestParamInfo<GateCase>& paramInfo) {
        return std::string("Threshold") + paramInfo.param.threshold + (paramInfo.param.online ? "Online" : "Offline");
    });

TEST_F(Interstitials, ASecondResultWithinTheSpacingDoesNothingUntilTheTimerReopens) {
    Start(Chances(true, true, true), {1, 1, 1, 1}, 0, 5);
    // Later waits are measured from this moment, since Dismiss moves the clock by however long the
    // close button takes.
    const double t = world.time.Now();
    ads().ShowAd();
    ASSERT_EQ(GameEnumsData::adsOrder, 1);
    Dismiss();
    StepSeconds(t + 4.8 - world.time.Now());
    // This refused attempt must not restart the timer either: the gate is expected open at 5.1 s,
    // while a restart at 4.8 s would keep it shut until about 9.8 s.
    ads().ShowAd();
    EXPECT_EQ(GameEnumsData::adsOrder, 1) << "within the spacing: the position stays";
    EXPECT_EQ(OnScreen(), "");
    EXPECT_FALSE(game::AdScriptProbe::GateOpen(ads()));
    StepSeconds(t + 5.1 - world.time.Now());
    EXPECT_TRUE(game::AdScriptProbe::GateOpen(ads())) << "admobTimer seconds after the attempt";
    ads().ShowAd();
    EXPECT_EQ(GameEnumsData::adsOrder, 2);
}

struct OddOrderCase {
    const char* name;
    std::vector<float> order;
};

void PrintTo(const OddOrderCase& c, std::ostream* os) { *os << c.name; }

class InterstitialOddOrder : public Interstitials, public testing::WithParamInterface<OddOrderCase> {};

// An entry that matches no chain, or a position beyond the end of the list, still counts as an
// attempt. The lists cover a value between the codes, no entries, and one entry read first at
// position 0 and then at position 3.
TEST_P(InterstitialOddOrder, ShowsNothingButStillSpacesAndAdvances) {
    // VideoNet has an advert and the house advert is off, so the empty screen comes from the order
    // and not from VideoNet lacking an advert.
    Start(Chances(false, true, true), GetParam().order, 0);
    ads().ShowAd();
    StepFrames(3);
    EXPECT_EQ(OnScreen(), "");
    EXPECT_EQ(GameEnumsData::adsOrder, 1);
    EXPECT_FALSE(game::AdScriptProbe::GateOpen(ads()));
    // Past the fourth position the order wraps.
    GameEnumsData::adsOrder = 3;
    // Without this wait the spacing would refuse the second attempt and the position would stay at
    // 3 instead of wrapping.
    StepSeconds(3.5);
    ads().ShowAd();
    EXPECT_EQ(GameEnumsData::adsOrder, 0);
}

INSTANTIATE_TEST_SUITE_P(, InterstitialOddOrder,
                         testing::Values(OddOrderCase{"UnknownCode", {2.5f, 2.5f, 2.5f, 2.5f}},
                                         OddOrderCase{"NoList", {}}, OddOrderCase{"ShorterThanThePosition", {7}}),
                         [](const testing::TestParamInfo<OddOrderCase>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

TEST_F(Interstitials, IronSourceStandingInForVideoNetIsSkippedOnceByTheNextIronSourceChain) {
    // The first attempt takes the VideoNet chain and the next two the ironSource chain. VideoNet
    // never fills, so ironSource has to stand in on the first.
    Start(Chances(true, false, true), {1, 2, 2, 2}, 0, 7);
    // An ironSource interstitial has to be asked for, unlike VideoNet's placements, which load
    // after the menu visit.
    ads().CallMethod("LoadIronSourceAd");
    StepSeconds(1);
    testing_support::LogCapture log;
    const double t = world.time.Now();
    ads().ShowAd();
    StepFrames(2);
    EXPECT_EQ(OnScreen(), "ironSource") << "in VideoNet's place";
    Dismiss();
    // It asks AdMob for the next one after half the spacing: 7 / 2 = 3 s.
    StepSeconds(t + 2.9 - world.time.Now());
    // The two checks at 2.9 s and 3.1 s pin the whole-number division: a result of 3.5 s would
    // fail the second one.
    EXPECT_FALSE(log.Contains("AdMob: interstitial #1 created"));
    StepSeconds(t + 3.1 - world.time.Now());
    EXPECT_TRUE(log.Contains("AdMob: interstitial #1 created"));
    StepSeconds(t + 7.5 - world.time.Now());

    // Loads a fresh ironSource advert, so that AdMob on the next attempt can only be the result of
    // the skip. The AdMob advert was requested 3 s after the first attempt and has loaded by now.
    ads().CallMethod("LoadIronSourceAd");
    StepSeconds(1);
    ads().ShowAd();
    StepFrames(2);
    EXPECT_EQ(OnScreen(), "AdMob") << "ironSource is ready but skipped once";
    Dismiss();
    StepSeconds(7.5);
    // The ironSource advert passed over last time is still waiting, so no new load is needed here.
    ads().ShowAd();
    StepFrames(2);
    EXPECT_EQ(OnScreen(), "ironSource") << "and only once";
}

TEST_F(Interstitials, TheAdmobChainWithoutAnInterstitialAsksForOneAfterTheDelayOverOnePointFour) {
    // AdMob could fill but has not been asked yet, since neither a game start nor a request came
    // before. The chain therefore falls through to VideoNet and schedules the request.
    Start(Chances(true, true, false), {0, 0, 0, 0}, 0, 7);
    testing_support::LogCapture log;
    const double t = world.time.Now();
    ads().ShowAd();
    StepFrames(2);
    EXPECT_EQ(OnScreen(), "VideoNet");
    Dismiss();
    // The checks at 4.9 s and 5.1 s bracket the 5 s delay, which is longer than the 3 s used when
    // ironSource stands in with the same spacing.
    StepSeconds(t + 4.9 - world.time.Now());
    EXPECT_FALSE(log.Contains("AdMob: interstitial #1 created"));
    StepSeconds(t + 5.1 - world.time.Now());
    EXPECT_TRUE(log.Contains("AdMob: interstitial #1 created")) << "7 / 1.4 = 5 s";
}

TEST_F(Interstitials, TheShownAdmobInterstitialIsFreedTenSecondsLaterNeverTheNewerOne) {
    Start(Chances(true, true, true), {0, 0, 0, 0}, 0, 3);
    // The game start requests the interstitial; the later attempt only shows it.
    ads().RunActions(AdScript::myPage::inGame, 1);
    StepSeconds(1);
    // Kept only to compare addresses. It must not be dereferenced later, because the controller
    // frees this object.
    const auto* first = game::AdScriptProbe::Interstitial(ads());
    ASSERT_NE(first, nullptr);
    ads().ShowAd();
    StepFrames(2);
    ASSERT_EQ(OnScreen(), "AdMob");
    Dismiss();
    StepSeconds(4);
    ads().RunActions(AdScript::myPage::inGame, 2);  // the next game asks for the next one
    StepSeconds(1);
    const auto* second = game::AdScriptProbe::Interstitial(ads());
    ASSERT_NE(second, first);
    ASSERT_TRUE(second->IsLoaded());
    // At least 4 + 1 + 6 = 11 s have now passed since the show, so the delayed clean-up has run
    // while the controller already holds the second interstitial. A clean-up that freed whatever
    // is current would destroy that one.
    StepSeconds(6);  // the first show's ten seconds are up
    EXPECT_TRUE(second->IsLoaded()) << "the advert waiting to be shown is kept";
    EXPECT_FALSE(second->IsDestroyed());
    ads().ShowAd();
    StepFrames(2);
    EXPECT_EQ(OnScreen(), "AdMob");
}

TEST_F(Interstitials, AnAdmobInterstitialThatFailsToLoadIsNotAskedForAgainBeforeItsBackoff) {
    Start(Chances(false, false, false), {0, 0, 0, 0}, 0, 3);
    testing_support::LogCapture log;
    for (int level = 1; level <= 3; ++level) {
        EXPECT_EQ(PlayAndFinish(level), "");
        StepSeconds(3.5);
    }
    size_t created = 0;
    for (const auto& l : log.Lines())
        created +=
            l.text.find("AdMob: interstitial #") != std::string::npos && l.text.find("created") != std::string::npos;
    EXPECT_EQ(created, 1u);
}

TEST_F(Interstitials, AGameStartBelowTheThresholdAsksAdmobForNothing) {
    Start(Chances(true, true, true), {0, 1, 2, 3}, 1, 3, "3");
    ads().RunActions(AdScript::myPage::inGame, 1);
    StepSeconds(1);
    EXPECT_EQ(game::AdScriptProbe::Interstitial(ads()), nullptr);
    // Sets the count directly instead of making attempts, so that only the threshold differs
    // between the two game starts.
    GameEnumsData::showAdFromIndex = 3;
    ads().RunActions(AdScript::myPage::inGame, 1);
    // No time is stepped: the object exists as soon as it is requested, before its load is
    // answered.
    EXPECT_NE(game::AdScriptProbe::Interstitial(ads()), nullptr) << "the threshold reached";
}

TEST_F(Interstitials, EachPageSendsItsProgressionEventAfterItsActions) {
    Start(Chances(true, true, true), {0, 1, 2, 3});
    const struct {
        AdScript::myPage page;
        const char* event;
    } cases[] = {{AdScript::myPage::menu, "start My_Menu5"},
                 {AdScript::myPage::upgrade, "start My_Upgrade5"},
                 {AdScript::myPage::levelSelection, "start My_Levelselection5"},
                 {AdScript::myPage::inGame, "start My_InGame5"},
                 {AdScript::myPage::levelComplete, "complete My_LevelComplete5"},
                 {AdScript::myPage::levelFail, "fail My_LevelFail5"},
                 {AdScript::myPage::PrelevelFail, "fail My_PreLevelFail5"}};
    for (const auto& c : cases) {
        ads().RunActions(c.page, 5);
        // Only the newest event is compared, so a page action that sent an event of its own
        // afterwards would fail here. The 5 passed to the page becomes the suffix of the name.
        EXPECT_EQ(Events().back(), c.event);
    }
}

// One chain over the networks that have an advert at the attempt.
struct ChainCase {
    const char* name;
    float code;
    // Filling and asking are separate because the chains treat an AdMob request that failed
    // differently from one never made. VideoNet needs no such flag, as it loads by itself.
    bool admobFills, requestAdmob, videoNetFills, ironSourceFills, loadIronSource;
    int internalAds;
    const char* shown;  // what is on screen 2.5 s after the attempt ("house": the house advert)
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class InterstitialChain : public MediationFixture, public testing::WithParamInterface<ChainCase> {};

TEST_P(InterstitialChain, ShowsTheFirstNetworkWithAnAdvertInItsOrder) {
    const ChainCase& c = GetParam();
    // Pushes the delayed AdMob requests to 15 s or later (30 / 2, 30 / 1.4), well outside the time
    // this test watches, so they cannot change the result.
    afterBuild = [](game::PromoObjects& o) { o.ads->AdtoAdDelay = 30; };
    Launch(Chances(c.admobFills, c.videoNetFills, c.ironSourceFills));
    reader().adsOrderData = {c.code, c.code, c.code, c.code};
    reader().internalAdsActive = c.internalAds;
    reader().showAdFromIndex = "1";
    ads().RunActions(AdScript::myPage::menu, 1);
    if (c.requestAdmob) ads().CallMethod("RequestInterstitialAds");
    if (c.loadIronSource) ads().CallMethod("LoadIronSourceAd");
    StepSeconds(1);
    ads().ShowAd();
    // Long enough for the house advert that comes up only after two seconds when AdMob was never
    // asked.
    StepSeconds(2.5);
    EXPECT_EQ(OnScreen(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    , InterstitialChain,
    testing::Values(
        // code, AdMob fills, AdMob asked, VideoNet fills, ironSource fills, ironSource asked, house on
        ChainCase{"AdmobLoaded", 0, true, true, true, true, true, 1, "AdMob"},
        ChainCase{"AdmobNotLoadedVideoNet", 0, false, true, true, true, true, 1, "VideoNet"},
        ChainCase{"AdmobNotLoadedNothingHouse", 0, false, true, false, true, true, 1, "house"},
        ChainCase{"AdmobNotLoadedNothingNoHouse", 0, false, true, false, false, false, 0, ""},
        ChainCase{"AdmobNeverAskedVideoNet", 0, true, false, true, true, true, 1, "VideoNet"},
        ChainCase{"AdmobNeverAskedIronSource", 0, true, false, false, true, true, 1, "ironSource"},
        ChainCase{"AdmobNeverAskedNothingHouseAfterTwo", 0, true, false, false, false, false, 1, "house"},
        ChainCase{"VideoNetReady", 1, true, true, true, true, true, 1, "VideoNet"},
        ChainCase{"VideoNetStandInIronSource", 1, true, true, false, true, true, 1, "ironSource"},
        ChainCase{"VideoNetNothingHouse", 1, true, true, false, false, false, 1, "house"},
        ChainCase{"VideoNetNothingNoHouse", 1, true, true, false, false, false, 0, ""},
        ChainCase{"IronSourceReady", 2, true, true, true, true, true, 1, "ironSource"},
        ChainCase{"IronSourceNotReadyAdmob", 2, true, true, true, true, false, 1, "AdMob"},
        ChainCase{"IronSourceNotReadyAdmobNotLoadedVideoNet", 2, false, true, true, false, false, 1, "VideoNet"},
        ChainCase{"IronSourceNotReadyNothingHouse", 2, false, true, false, false, false, 1, "house"},
        ChainCase{"IronSourceNoInterstitialSkipsVideoNet", 2, true, false, true, false, false, 1, "house"},
        ChainCase{"HouseOn", 3, true, true, true, true, true, 1, "house"},
        ChainCase{"HouseOffAdmob", 3, true, true, true, true, true, 0, "AdMob"},
        ChainCase{"HouseOffVideoNet", 3, false, true, true, true, true, 0, "VideoNet"},
        ChainCase{"HouseOffNothing", 3, false, true, false, true, true, 0, ""}),
    [](const testing::TestParamInfo<ChainCase>& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
