// The exit page and the privacy consent: the pause they hold, what their buttons do, what they store
// and report, and the links they open per publishing account.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Links.h"
#include "engine/platform/Settings.h"
#include "engine/services/Analytics.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/ads/AdScript.h"
#include "game/ads/AccountLinks.h"
#include "game/frontend/CommonButtonsController.h"
#include "game/frontend/ExitPage.h"
#include "game/frontend/PrivacyPolicy.h"
#include "game/ads/QuillonXMLReader.h"
#include "game/scenes/GameSystems.h"
#include "support/WorldFixture.h"

using engine::platform::Links;
using engine::services::Analytics;
using engine::services::ProgressionStatus;

namespace {

// Two accounts whose names and links all differ, so an opened link shows which account was used.
// The valid indices are 0 and 1; tests pass 5 and -1 to select no account. The spaces in the
// developer names exercise the encoding of the link.
const char* kSettings = R"({
  "store": {"developerUrl": "https://store.test/developer?id=", "detailsUrl": "https://store.test/details?id="},
  "app": {"packageId": "test.skyway"},
  "accounts": {"current": 0, "list": [
    {"developerName": "First Maker Games", "privacyPolicy": "https://first.test/privacy", "termsOfUse": "https://first.test/terms"},
    {"developerName": "Second Studio", "privacyPolicy": "https://second.test/privacy", "termsOfUse": "https://second.test/terms"}]}
})";

// Builds the game's systems over an in-memory store and the settings above, then calls the popups'
// button methods directly. Results are read from the recorded links, the analytics events, the
// preferences and the world's time scale and quit flag.
class ExitAndConsent : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        engine::platform::Settings::Set(nlohmann::json::parse(kSettings));
        // Links are recorded in Opened() without being launched. That record is static and
        // outlives a test, so it is cleared here as well.
        Links::SetLaunching(false);
        Links::ClearOpened();
        game::AddGameSystems(world, {.audioDevice = false});
        analytics = world.GetSystem<Analytics>();
        // An empty scene, loaded at once so that a scene is active before the first click. The
        // expected event names end in its name, as in "ExitAdClickedMenu".
        world.RegisterScene("Menu", 1, [](engine::World&) {});
        world.LoadSceneNow("Menu");
    }
    void TearDown() override {
        // The world is torn down while settings and store are still in place; only then are the
        // two globals reset for the next test.
        WorldFixture::TearDown();
        engine::platform::Settings::Set(nlohmann::json::object());
        engine::store::PreferenceStore::SetCurrent(nullptr);
    }
    // Parses the template afresh and changes only the index, so nothing carries over from an
    // earlier call. It replaces the global settings and can be called after a page is built.
    void SetAccount(int account) {
        auto doc = nlohmann::json::parse(kSettings);
        doc["accounts"]["current"] = account;
        engine::platform::Settings::Set(doc);
    }
    // One line per event, oldest first, so back() is the newest. The second part is added only
    // when present: "start PrivacyPolicy Closed" has one, "fail ExitAdClickedMenu" does not.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& e : analytics->Recent())
            out.push_back(std::string(Analytics::StatusName(e.status)) + " " + e.progression1 +
                          (e.progression2.empty() ? "" : " " + e.progression2));
        return out;
    }
    Analytics* analytics = nullptr;
};

TEST_F(ExitAndConsent, TheExitPagePausesWhileShownAndNoLetsTheGameRunOn) {
    game::ExitPage::Built exit = game::ExitPage::Build(world);
    engine::GameObject& page = exit.page->gameObject();
    EXPECT_FALSE(page.ActiveSelf()) << "built hidden";
    page.SetActive(true);
    // The pause takes hold as soon as the page is activated, with no frame in between.
    EXPECT_EQ(world.time.TimeScale(), 0);
    StepFrames(3);
    EXPECT_EQ(world.time.Now(), 0) << "game time stands still";
    exit.page->No();
    EXPECT_FALSE(page.ActiveSelf());
    EXPECT_EQ(world.time.TimeScale(), 1);

    // Over a pause page that had stopped time already: closing it lets the game run anyway.
    world.SetTimeScale(0);
    // Time was already stopped when the page appeared, so a page that put back the earlier scale
    // would return to 0 here. The expected result is 1.
    page.SetActive(true);
    exit.page->No();
    EXPECT_EQ(world.time.TimeScale(), 1);
}

TEST_F(ExitAndConsent, YesQuitsAsARequestThatLeavesThePageUp) {
    game::ExitPage::Built exit = game::ExitPage::Build(world);
    exit.page->gameObject().SetActive(true);
    // Quitting only raises a flag on the world, so the test runs on and can read it.
    exit.page->Yes();
    EXPECT_TRUE(world.QuitRequested());
}

TEST_F(ExitAndConsent, MoreGamesOpensTheAccountsDeveloperPageAndReportsTheScene) {
    const struct {
        int account;
        const char* link;  // nullptr: none opens
    } cases[] = {
        {0, "https://store.test/developer?id=First+Maker+Games"},
        {1, "https://store.test/developer?id=Second+Studio"},
        {5, nullptr},
    };
    // Built once, before the account changes, so the loop also shows that the account is looked up
    // at the click and not at build time.
    game::ExitPage::Built exit = game::ExitPage::Build(world);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        SetAccount(c.account);
        Links::ClearOpened();
        // The event text is the same for each account, so only the growing count proves that this
        // click was reported.
        const size_t before = analytics->Recent().size();
        exit.page->MoreGamesLink();
        if (c.link) EXPECT_EQ(Links::Opened(), std::vector<std::string>{c.link});
        else EXPECT_TRUE(Links::Opened().empty());
        // An assertion that stops the test, because back() on an empty list would be undefined.
        ASSERT_EQ(analytics->Recent().size(), before + 1) << "reported in every case";
        EXPECT_EQ(Events().back(), "fail MoreGamesClickedInExitMenu");
    }
}

TEST_F(ExitAndConsent, TheExitAdvertOpensOnlyWebAndStoreLinks) {
    game::ExitPage::Built exit = game::ExitPage::Build(world);
    auto* reader = world.CreateObject("Reader")->AddComponent<game::QuillonXMLReader>();
    // The page finds the advert's link through this static pointer, so it must be set before
    // ExitGameLink is called.
    game::QuillonXMLReader::mee = reader;
    const struct {
        const char* link;
        bool opens;
    } cases[] = {{"https://store.test/details?id=other.game", true},
                 {"market://details?id=other.game", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        Links::ClearOpened();
        reader->ExitAdImageLink = c.link;
        exit.page->ExitGameLink();
        EXPECT_EQ(Links::Opened().size(), c.opens ? 1u : 0u);
        // The click is reported even when the link is refused.
        EXPECT_EQ(Events().back(), "fail ExitAdClickedMenu");
    }
    // The reader belongs to the world, but the static pointer outlives it and would dangle in
    // later tests.
    game::QuillonXMLReader::mee = nullptr;
}

TEST_F(ExitAndConsent, AcceptingRecordsFirstTimeAndDecliningQuitsWithoutIt) {
    game::PrivacyPolicy* policy = game::PrivacyPolicy::Build(world);
    EXPECT_FALSE(policy->gameObject().ActiveSelf()) << "built hidden";
    EXPECT_EQ(game::PrivacyPolicy::firstTime(), 0);

    policy->gameObject().SetActive(true);
    policy->CloseApp();
    EXPECT_TRUE(world.QuitRequested());
    // HasKey tells "never stored" from a stored 0, which firstTime() alone could not show.
    EXPECT_FALSE(engine::store::Prefs::HasKey("firstTime"));
    EXPECT_EQ(Events().back(), "start PrivacyPolicy Closed") << "the event after the quit request still counts";

    // Accepting comes after declining on the same popup, so the key must have been absent until
    // this call.
    policy->CloseMe();
    EXPECT_FALSE(policy->gameObject().ActiveSelf());
    EXPECT_EQ(engine::store::Prefs::GetInt("firstTime"), 1);
}

TEST_F(ExitAndConsent, ThePrivacyLinksFollowTheAccount) {
    game::PrivacyPolicy* policy = game::PrivacyPolicy::Build(world);
    const struct {
        int account;
        std::vector<std::string> opened;
    } cases[] = {{0, {"https://first.test/privacy", "https://first.test/terms"}},
                 {1, {"https://second.test/privacy", "https://second.test/terms"}},
                 {-1, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        SetAccount(c.account);
        Links::ClearOpened();
        policy->PrivacyPolicyClick();
        policy->TermsOfUseClick();
        // Comparing the whole list checks the order and that each click opens one link; for
        // account -1 both clicks must open nothing.
        EXPECT_EQ(Links::Opened(), c.opened);
    }
}

TEST_F(ExitAndConsent, PopupsSurviveSceneLoadsAndDrawInTheirOrder) {
    game::ExitPage::Built exit = game::ExitPage::Build(world);
    game::PrivacyPolicy* policy = game::PrivacyPolicy::Build(world);
    world.RegisterScene("Other", 2, [](engine::World&) {});
    world.LoadScene("Other");
    // LoadScene is carried out by the next frame, unlike LoadSceneNow in SetUp.
    StepFrames(1);
    ASSERT_EQ(world.ActiveSceneName(), "Other");
    // Both popups were built hidden, so the search has to include inactive objects.
    EXPECT_NE(world.FindIncludingInactive("Exit Page"), nullptr);
    EXPECT_NE(world.FindIncludingInactive("Privacy Popup"), nullptr);
    // A canvas with a higher sortOrder is drawn over one with a lower value.
    const auto order = [](engine::GameObject& o) { return o.GetComponent<engine::ui::Canvas>()->sortOrder; };
    EXPECT_GT(order(policy->gameObject()), order(exit.page->gameObject()))
        << "the consent is readable over the exit page (and so over the menu advert)";
}

TEST_F(ExitAndConsent, CommonButtonsDoNothingWithoutAnAdController) {
    // The instance is static, so this guards against a controller left by another test, which
    // would make the clicks below do something.
    ASSERT_FALSE(game::AdScript::_instance);
    auto* buttons = world.CreateObject("Buttons")->AddComponent<game::CommonButtonsController>();
    EXPECT_EQ(game::CommonButtonsController::instance.Get(), buttons);
    testing_support::LogCapture log;
    buttons->RateClick();
    buttons->MoreGames_Click();
    EXPECT_TRUE(log.Contains("without an ad controller"));
    EXPECT_TRUE(Links::Opened().empty());
}

TEST_F(ExitAndConsent, RateUsOpensTheGamesStorePageAndRecordsIt) {
    game::ExitPage::Built exit = game::ExitPage::Build(world);
    // The component registers itself as the instance when added, with no frame needed.
    world.CreateObject("Ads")->AddComponent<game::AdScript>();
    ASSERT_TRUE(game::AdScript::_instance);
    exit.page->RateUs();
    // The details address from the settings followed by the app's packageId, "test.skyway".
    EXPECT_EQ(Links::Opened(), std::vector<std::string>{"https://store.test/details?id=test.skyway"});
    EXPECT_EQ(engine::store::Prefs::GetInt("ratedone"), 1);
}

}  // namespace
