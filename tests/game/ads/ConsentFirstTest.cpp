// Consent first: on a first launch no ad network is started or asked for anything, and the analytics
// collect nothing, until the player accepts the privacy popup; each network is told the consent
// before it starts; what the game reported meanwhile is collected after acceptance, or dropped when
// the player declines. From the second launch on, all of it starts on the first frame. The consent
// can be taken back and given again on the settings page, and a consent taken back holds at the next
// launches.
#include "MediationFixture.h"

#include <fstream>
#include <iterator>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/PlayerOptionsPanel.h"
#include "game/frontend/PrivacyPolicy.h"
#include "game/frontend/SettingsPage.h"
#include "game/frontend/Widgets.h"
#include "support/Consent.h"

namespace {

using ads_testing::MediationFixture;
using engine::services::Consent;

class ConsentFirst : public MediationFixture {
protected:
    // A player who reaches the menu, a level and the rewarded button with the popup still up (a
    // level started from the command line does), then waits.
    void PlayWhileAsked() {
        ads().RunActions(game::AdScript::myPage::menu, 1);
        ads().RunActions(game::AdScript::myPage::inGame, 1);
        ads().ShowRewardedVideo();
        StepSeconds(3);
    }
    bool NetworksUntouched() const {
        return !networks->admob().Initialized() && !networks->videoNet().IsInitialized() &&
               !networks->ironSource().ClientSideCallbacks() && networks->PendingCount() == 0 &&
               networks->Showing() == nullptr;
    }
    std::string EventLog() const { return ReadText(dir.Path() / "analytics-events.log"); }
    static std::string ReadText(const std::filesystem::path& p) {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Where `fragment` first appears in the log, or the log's length when nowhere.
    static size_t LineOf(const testing_support::LogCapture& log, std::string_view fragment) {
        const auto& lines = log.Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(fragment) != std::string::npos) return i;
        return lines.size();
    }
    // Each network hears the consent before it is started.
    static void ExpectConsentBeforeStart(const testing_support::LogCapture& log, bool granted = true) {
        const std::string told = granted ? ": consent granted" : ": consent not granted";
        const std::pair<std::string, const char*> order[] = {
            {"AdMob" + told, "AdMob: Initialize"},
            {"ironSource" + told, "ironSource: init"},
            {"VideoNet" + told, "VideoNet: Initialize"},
        };
        for (const auto& [consent, start] : order) {
            EXPECT_LT(LineOf(log, consent), LineOf(log, start)) << consent;
            EXPECT_LT(LineOf(log, start), log.Lines().size()) << start;
        }
    }
    // What each network was told last.
    std::vector<bool> NetworksTold() const {
        return {networks->admob().ConsentGranted(), networks->videoNet().ConsentGranted(),
                networks->ironSource().ConsentGranted()};
    }
    // A rewarded VideoNet advert, once loaded, shown and closed: whether it was personalised.
    bool ShowsPersonalised() {
        StepSeconds(1);
        ads().ShowVideoNetRewardedAd();
        StepFrames(2);
        EXPECT_EQ(OnScreen(), "VideoNet");
        const bool personalised = networks->Showing() && networks->Showing()->Current().personalised;
        Dismiss();
        return personalised;
    }
    // The settings page, shown, with its consent switch.
    engine::ui::Button* ConsentSwitch() {
        world.Build([&] { settings = game::BuildSettingsPage(game::Widgets::MakeCanvas(world, "Menu Canvas")); });
        settings.page->SetActive(true);
        StepFrames(1);
        return settings.options->consentSwitch.Get();
    }
    static std::string Caption(const engine::ui::Button& b) {
        return b.gameObject().transform.Find("Text")->gameObject().GetComponent<engine::ui::Text>()->GetText();
    }
    game::SettingsPage settings;
};

TEST_F(ConsentFirst, AcceptedStartsTheNetworksAndCollectsWhatWasHeld) {
    testing_support::LogCapture log;
    LaunchAwaitingConsent();
    ASSERT_TRUE(ads().privacyPopup->ActiveSelf());
    PlayWhileAsked();
    EXPECT_TRUE(NetworksUntouched());
    EXPECT_EQ(Toast(), "Ads are not ready to show.Please try again.") << "the rewarded button still answers";
    for (const char* net : {"AdMob:", "VideoNet:", "ironSource:"}) EXPECT_FALSE(log.Contains(net)) << net;
    EXPECT_EQ(analytics->ConsentState(), Consent::Awaited);
    EXPECT_EQ(analytics->CollectedCount(), 0u);
    EXPECT_EQ(analytics->HeldCount(), 3u) << "opened, menu, in game";
    EXPECT_EQ(EventLog(), "") << "nothing reaches the event log before the answer";

    ASSERT_TRUE(testing_support::AcceptConsent());
    EXPECT_TRUE(ads().ConsentGiven());
    EXPECT_EQ(analytics->HeldCount(), 0u);
    EXPECT_EQ(analytics->CollectedCount(), 3u);
    const std::string events = EventLog();
    EXPECT_LT(events.find("GameOpened"), events.find("My_Menu1")) << "held events keep their order";
    EXPECT_LT(events.find("My_Menu1"), events.find("My_InGame1"));
    ExpectConsentBeforeStart(log);
    EXPECT_TRUE(networks->videoNet().IsInitialized()) << "the menu was visited meanwhile";

    StepSeconds(1);
    ads().ShowVideoNetRewardedAd();
    StepFrames(2);
    ASSERT_EQ(OnScreen(), "VideoNet");
    EXPECT_TRUE(networks->Showing()->Current().personalised);
    ads().RunActions(game::AdScript::myPage::upgrade, 1);
    EXPECT_EQ(analytics->CollectedCount(), 4u) << "collected as it comes from now on";
}

TEST_F(ConsentFirst, DeclinedQuitsWithNothingStartedAndDropsWhatWasHeld) {
    testing_support::LogCapture log;
    LaunchAwaitingConsent();
    PlayWhileAsked();
    engine::Transform* decline = ads().privacyPopup->transform.Find("Panel")->Find("Decline");
    ASSERT_NE(decline, nullptr);
    decline->gameObject().GetComponent<engine::ui::Button>()->Press();
    EXPECT_TRUE(world.QuitRequested());
    StepFrames(2);
    EXPECT_EQ(analytics->ConsentState(), Consent::Declined);
    EXPECT_EQ(analytics->HeldCount(), 0u);
    EXPECT_EQ(analytics->CollectedCount(), 0u) << "not even the decline's own event";
    EXPECT_EQ(Events().back(), "start PrivacyPolicy Closed") << "raised, then dropped";
    EXPECT_EQ(EventLog(), "");
    EXPECT_TRUE(NetworksUntouched());
    analytics->FinalSend();
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "analytics-unsent.jsonl")) << "nothing kept for later";
    EXPECT_FALSE(ads().ConsentGiven());
}

TEST_F(ConsentFirst, ASecondLaunchStartsEverythingOnTheFirstFrame) {
    game::PrivacyPolicy::firstTime(1);
    testing_support::LogCapture log;
    LaunchAwaitingConsent();
    EXPECT_FALSE(ads().privacyPopup->ActiveSelf());
    EXPECT_FALSE(testing_support::AcceptConsent()) << "nothing to accept";
    EXPECT_EQ(analytics->ConsentState(), Consent::Granted);
    EXPECT_EQ(analytics->HeldCount(), 0u);
    EXPECT_EQ(analytics->CollectedCount(), 1u) << "the opening event, at once";
    EXPECT_TRUE(networks->ironSource().ClientSideCallbacks());
    ads().RunActions(game::AdScript::myPage::menu, 1);
    ExpectConsentBeforeStart(log);
    StepSeconds(1);
    EXPECT_TRUE(networks->admob().Initialized());
    ads().ShowVideoNetRewardedAd();
    StepFrames(2);
    ASSERT_EQ(OnScreen(), "VideoNet");
    EXPECT_TRUE(networks->Showing()->Current().personalised);
}

// Taken back on the settings page after accepting: stored, nothing collected or sent after it, each
// network told at once (its next advert is not personalised); given again, as accepting the popup.
TEST_F(ConsentFirst, TakenBackOnTheSettingsPageAndGivenAgain) {
    Launch();
    ads().RunActions(game::AdScript::myPage::menu, 1);
    engine::ui::Button* consent = ConsentSwitch();
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(Caption(*consent), "ON");
    EXPECT_TRUE(ShowsPersonalised());
    const size_t collected = analytics->CollectedCount();
    const std::string events = EventLog();

    testing_support::LogCapture log;
    consent->Press();
    EXPECT_EQ(Caption(*consent), "OFF");
    EXPECT_EQ(game::PrivacyPolicy::firstTime(), 2);
    EXPECT_FALSE(ads().ConsentGiven());
    EXPECT_EQ(analytics->ConsentState(), Consent::Declined);
    EXPECT_EQ(NetworksTold(), std::vector<bool>(3, false));
    for (const char* told :
         {"AdMob: consent not granted", "VideoNet: consent not granted", "ironSource: consent not granted"})
        EXPECT_TRUE(log.Contains(told)) << told;
    ads().RunActions(game::AdScript::myPage::upgrade, 1);
    EXPECT_EQ(Events().back(), "start My_Upgrade1") << "raised, then dropped";
    EXPECT_FALSE(ShowsPersonalised());
    EXPECT_EQ(analytics->CollectedCount(), collected);
    EXPECT_EQ(EventLog(), events);
    analytics->FinalSend();
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "analytics-unsent.jsonl"));
    EXPECT_FALSE(ads().privacyPopup->ActiveSelf()) << "the game goes on";

    consent->Press();
    EXPECT_EQ(Caption(*consent), "ON");
    EXPECT_EQ(game::PrivacyPolicy::firstTime(), 1);
    EXPECT_EQ(analytics->ConsentState(), Consent::Granted);
    EXPECT_EQ(NetworksTold(), std::vector<bool>(3, true));
    ads().RunActions(game::AdScript::myPage::levelSelection, 1);
    EXPECT_EQ(analytics->CollectedCount(), collected + 1);
    EXPECT_TRUE(ShowsPersonalised());
}

// A launch after the consent was taken back: no popup, nothing collected, the networks started
// told that there is no consent, adverts not personalised.
TEST_F(ConsentFirst, ALaunchAfterItWasTakenBackAsksNothingAndCollectsNothing) {
    game::PrivacyPolicy::firstTime(2);
    testing_support::LogCapture log;
    LaunchAwaitingConsent();
    EXPECT_FALSE(ads().privacyPopup->ActiveSelf());
    EXPECT_EQ(analytics->ConsentState(), Consent::Declined);
    EXPECT_EQ(analytics->CollectedCount(), 0u) << "not the opening event";
    EXPECT_EQ(EventLog(), "");
    ads().RunActions(game::AdScript::myPage::menu, 1);
    ExpectConsentBeforeStart(log, false);
    EXPECT_FALSE(ShowsPersonalised());
    EXPECT_EQ(Caption(*ConsentSwitch()), "OFF");
}

}  // namespace
