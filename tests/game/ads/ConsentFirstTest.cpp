// Consent first: on a first launch no ad network is started or asked for anything, and the analytics
// collect nothing, until the player accepts the privacy popup; each network is told the consent
// before it starts; what the game reported meanwhile is collected after acceptance, or dropped when
// the player declines. From the second launch on, all of it starts on the first frame.
#include "MediationFixture.h"

#include <fstream>
#include <iterator>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/frontend/PrivacyPolicy.h"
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
    static void ExpectConsentBeforeStart(const testing_support::LogCapture& log) {
        const std::pair<const char*, const char*> order[] = {
            {"AdMob: consent granted", "AdMob: Initialize"},
            {"ironSource: consent granted", "ironSource: init"},
            {"VideoNet: consent granted", "VideoNet: Initialize"},
        };
        for (const auto& [consent, start] : order) {
            EXPECT_LT(LineOf(log, consent), LineOf(log, start)) << consent;
            EXPECT_LT(LineOf(log, start), log.Lines().size()) << start;
        }
    }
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

}  // namespace
