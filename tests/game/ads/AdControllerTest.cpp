// The ad controller's own life: what its creation and first frame do, the menu visit's number
// parsing and test identifiers, the back key's exit page, the app's pause reaching ironSource.
#include "MediationFixture.h"

#include "engine/core/Input.h"
#include "engine/store/Prefs.h"
#include "game/frontend/PrivacyPolicy.h"
#include "support/WorldFixture.h"

namespace {

using ads_testing::MediationFixture;
using engine::platform::NetworkReachability;
using engine::platform::Reachability;
using engine::store::Prefs;

TEST_F(MediationFixture, CreationHidesThePopupsAndShowsConsentWithTheLoadingPageUntilAccepted) {
    testing_support::LogCapture log;
    LaunchAwaitingConsent();
    EXPECT_TRUE(ads().loadingPage->ActiveSelf());
    EXPECT_TRUE(ads().privacyPopup->ActiveSelf()) << "first start: consent is asked";
    for (auto* popup : {&ads().exitPopUp, &ads().MenuAd, &ads().ratePopup, &ads().sharePopup, &ads().freeGiftPopUp,
                        &ads().moreGamesPopup, &ads().internalAdPopup})
        EXPECT_FALSE((*popup)->ActiveSelf()) << (*popup)->Name();
    EXPECT_EQ(ads().gameLink, "https://play.google.com/store/apps/details?id=rid.idarozaridov.skywaystunts");

    // The networks' start, once accepted: AdMob and then ironSource, rewarded unit before
    // interstitial; the first frame's event.
    ASSERT_NE(networks, nullptr);
    ASSERT_TRUE(testing_support::AcceptConsent());
    StepSeconds(1);
    EXPECT_TRUE(networks->admob().Initialized());
    EXPECT_TRUE(networks->ironSource().ClientSideCallbacks());
    std::vector<std::string> order;
    for (const auto& l : log.Lines())
        if (l.text.find("AdMob: Initialize") != std::string::npos ||
            l.text.find("ironSource: init") != std::string::npos)
            order.push_back(l.text.substr(l.text.find("] ") + 2, l.text.find('\n') - l.text.find("] ") - 2));
    EXPECT_EQ(order, (std::vector<std::string>{"AdMob: Initialize", "ironSource: init b3d92f1e for rewarded video",
                                               "ironSource: init b3d92f1e for interstitial"}))
        << "the production app key from the settings";
    EXPECT_TRUE(game::AdScriptProbe::GateOpen(ads()));
    const auto events = Events();
    EXPECT_NE(std::find(events.begin(), events.end(), "start AdscriptScene GameOpened"), events.end());
    EXPECT_TRUE(analytics->Initialized());
    for (const char* key : {"isFbLike", "isShare", "isSubscribe"}) EXPECT_EQ(Prefs::GetString(key), "false") << key;
    EXPECT_FALSE(networks->videoNet().IsInitialized()) << "VideoNet waits for the first menu visit";
    EXPECT_EQ(game::AdScriptProbe::Interstitial(ads()), nullptr) << "the first AdMob interstitial waits for a game";
    EXPECT_FALSE(game::AdScriptProbe::RewardedRequested(ads())) << "and the rewarded video for a request";
}

TEST_F(MediationFixture, AnAcceptedConsentAndSetGiftKeysStayAsTheyAre) {
    // Consent and the share flag have to be stored before Launch, because the test looks at what
    // start-up makes of values that already exist.
    game::PrivacyPolicy::firstTime(1);
    Prefs::SetString("isShare", "true");
    Launch();
    EXPECT_FALSE(ads().privacyPopup->ActiveSelf());
    EXPECT_TRUE(ads().loadingPage->ActiveSelf());
    EXPECT_EQ(Prefs::GetString("isShare"), "true");
    // The default is filled in key by key: isShare keeps its "true" while isFbLike, which had no
    // value, still becomes "false".
    EXPECT_EQ(Prefs::GetString("isFbLike"), "false");
}

TEST_F(MediationFixture, TheStartFromThresholdReadsOnlyWholeNumbers) {
    Launch();
    // The text counts as a whole or not at all: "12abc" gives 0 rather than 12, and a leading
    // space also gives 0. 2147483647 is the largest int and is kept, while 99999999999 does not
    // fit and becomes 0 instead of being cut to the limit.
    const struct {
        const char* text;
        int threshold;
    } cases[] = {{"3", 3},
                 {"0", 0},
                 {"-2", -2},
                 {"", 0},
                 {"abc", 0},
                 {"12abc", 0},
                 {"99999999999", 0},
                 {" 4", 0},
                 {"2147483647", 2147483647}};
    // All cases share one controller, so the order matters: the empty text follows -2 and must
    // give 0, which shows that unreadable text resets the threshold and does not keep the previous
    // one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        reader().showAdFromIndex = c.text;
        // The threshold is read again on each menu visit, so changing the reader's text and
        // visiting once more is enough.
        ads().RunActions(game::AdScript::myPage::menu, 1);
        EXPECT_EQ(game::AdScriptProbe::Threshold(ads()), c.threshold);
    }
}

TEST_F(MediationFixture, TestIdentifiersReplaceTheNetworksUnitsWithAToastOnEveryMenuVisit) {
    Launch();
    // Copied before the visit, since the controller overwrites this field in place when testing
    // identifiers are on.
    const std::string production = ads().admobID;
    ads().RunActions(game::AdScript::myPage::menu, 1);
    EXPECT_EQ(ads().admobID, production) << "a released build never swaps";
    EXPECT_EQ(Toast(), "");

    // The flag is switched on after a normal visit, so the second visit has to make the swap; it
    // is not tied to creation.
    game::AdScriptProbe::SetTestingIds(ads(), true);
    ads().RunActions(game::AdScript::myPage::menu, 1);
    EXPECT_EQ(ads().admobID, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(ads().admobRewardedID, "ca-app-pub-3940256099942544/5224354917");
    EXPECT_EQ(ads().videoNetID.size(), 7u);
    EXPECT_EQ(ads().ironSourceID.size(), 8u);
    EXPECT_EQ(Toast(), "These are all testing ids..Please turn of testing mode");
}

TEST_F(MediationFixture, TheBackKeyOpensTheExitPageOnlyWithTheMenuAdvertOnAndOnline) {
    Launch();
    // Only MenuAdActive equal to 1 together with a connection opens the page. A value of 2 counts
    // as off, so the setting is not a simple zero or non-zero test.
    const struct {
        int menuAdActive;
        bool online;
        bool opens;
    } cases[] = {{1, true, true}, {0, true, false}, {2, true, false}, {1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "MenuAdActive " << c.menuAdActive << " online " << c.online);
        reader().MenuAdActive = c.menuAdActive;
        Reachability::Force(c.online ? NetworkReachability::ReachableViaCarrierDataNetwork
                                     : NetworkReachability::NotReachable);
        // The first case opens the page, and left open it would make the later cases fail. The
        // test never sets the time scale itself, yet the second case expects 1 after the first
        // one's 0.
        ads().exitPopUp->SetActive(false);
        world.input.QueueKeyTap(engine::Key::Escape);
        StepFrames(1);
        EXPECT_EQ(ads().exitPopUp->ActiveSelf(), c.opens);
        EXPECT_EQ(world.time.TimeScale(), c.opens ? 0.0f : 1.0f) << "the exit page freezes the game";
        if (c.opens) {
            EXPECT_EQ(ads().ExitAdImage->GetSprite(), ads().dummyExitAd) << "no exit picture downloaded";
        }
    }
}

TEST_F(MediationFixture, TheBackKeyThatClosesAnAdvertNeverReachesTheExitPage) {
    Launch(ads_testing::Chances(true, true, true));
    // With the menu advert on, Escape could open the exit page. Without this line the final check
    // would pass even if the key press leaked through.
    reader().MenuAdActive = 1;
    ads().RunActions(game::AdScript::myPage::menu, 1);
    // VideoNet starts on the menu visit, so it needs this time to load an advert before one can be
    // shown.
    StepSeconds(1);
    ads().ShowVideoNetRewardedAd();
    StepFrames(2);
    ASSERT_EQ(OnScreen(), "VideoNet");
    StepSeconds(2.5);  // to its end: Escape may close it now
    world.input.QueueKeyTap(engine::Key::Escape);
    // The second frame gives a key press that outlived the advert a chance to show itself as an
    // open exit page.
    StepFrames(2);
    EXPECT_EQ(OnScreen(), "");
    EXPECT_FALSE(ads().exitPopUp->ActiveSelf());
}

TEST_F(MediationFixture, GoingToTheBackgroundAndBackReachesIronSource) {
    testing_support::LogCapture log;
    Launch();
    world.SetApplicationPaused(true);
    // No frame is stepped between the pause and this check, so the call has to reach ironSource
    // directly and not on the next update.
    EXPECT_TRUE(networks->ironSource().Paused());
    world.SetApplicationPaused(false);
    EXPECT_FALSE(networks->ironSource().Paused());
    EXPECT_TRUE(log.Contains("ironSource: application paused"));
    EXPECT_TRUE(log.Contains("ironSource: application resumed"));
}

TEST_F(MediationFixture, AToastWithoutItsComponentIsOnlyLogged) {
    testing_support::LogCapture log;
    Launch();
    // The frame after Destroy lets the removal finish. The static instance handle must then test
    // as empty, which is the state the controller meets when it wants to show a toast.
    world.Destroy(game::ToastMessage::instance.Get());
    StepFrames(1);
    ASSERT_FALSE(game::ToastMessage::instance);
    ads().RunActions(game::AdScript::myPage::menu, 1);
    ads().ShowRewardedVideo();  // nothing loaded yet: the chain's toast
    EXPECT_TRUE(log.Contains("no toast component; toast not shown: Ads are not ready to show.Please try again."));
}

TEST_F(MediationFixture, TheControllersAccountChoosesTheConsentAndExitLinks) {
    Launch();
    EXPECT_EQ(static_cast<int>(ads().account), 0) << "the scene takes the settings' account";
    // The account changes after the popup was created, so the click must look it up at that
    // moment; a link chosen at start-up would fail here.
    ads().account = game::accountEnum::tavrelgames;
    // Cleared so that the exact comparison below also proves that one click opens a single link.
    engine::platform::Links::ClearOpened();
    ads().privacyPopup->GetComponent<game::PrivacyPolicy>()->PrivacyPolicyClick();
    EXPECT_EQ(engine::platform::Links::Opened(), std::vector<std::string>{"https://tavrelgames.example.com/privacy"});
}

}  // namespace
