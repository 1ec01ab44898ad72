// The ad test scene as a developer reaches it: the start sequence hands over to it in place of the
// menu, and a script presses every page and button, as the autopilot does.
#include "MediationFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdsetupDummyUI.h"
#include "game/scenes/AdTestScene.h"
#include "game/scenes/Scenes.h"
#include "support/WorldFixture.h"

namespace {

using ads_testing::Chances;

class AdTestScene : public ads_testing::MediationFixture {
protected:
    void Open(bool autopilot = false) {
        engine::services::AdSettings chances = Chances(true, true, true);
        chances.autoplayer = autopilot;  // the autopilot closes adverts as a player would
        game::AddGameSystems(world, {.audioDevice = false, .ads = chances});
        world.GetSystem<engine::net::HttpClient>()->SetOffline(true);
        networks = world.GetSystem<engine::services::AdNetworks>();
        analytics = world.GetSystem<engine::services::Analytics>();
        game::GameSetup setup;
        setup.promotion = true;
        setup.adTest = true;
        setup.autopilot = autopilot;
        setup.contentDir = testing_support::ContentDir();
        game::RegisterScenes(world, setup);
        ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));
        StepFrames(1);
        if (!autopilot) testing_support::AcceptConsent();  // the autopilot accepts it by itself
        StepSeconds(5.2);  // the document fails at once (offline); the hand-over follows 5 s later
        ASSERT_EQ(world.ActiveSceneName(), game::kAdTestScene);
        StepFrames(2);
    }
    void Press(const std::string& button) {
        engine::GameObject* o = world.FindIncludingInactive(button);
        ASSERT_NE(o, nullptr) << button;
        ASSERT_TRUE(o->ActiveInHierarchy()) << button << " is on screen";
        o->GetComponent<engine::ui::Button>()->Press();
        StepFrames(2);
    }
    std::string Status() { return ads().debugTxt ? ads().debugTxt->GetText() : "(no status line)"; }
    bool Has(const std::string& event) const {
        const auto e = Events();
        return std::find(e.begin(), e.end(), event) != e.end();
    }
};

TEST_F(AdTestScene, ReachedThroughTheStartSequenceItReportsTheMenuAndEveryPageAndButtonWorks) {
    Open();
    EXPECT_TRUE(Has("start My_Menu0")) << "the dummy pages open the menu on their first frame";
    EXPECT_TRUE(networks->videoNet().IsInitialized());
    auto* dummy = world.FindIncludingInactive("Ad Test Canvas")->GetComponent<game::AdsetupDummyUI>();
    ASSERT_NE(dummy, nullptr);
    EXPECT_FALSE(dummy->AdsCanvas->Enabled()) << "hiding the pages switched the ads canvas off";

    // The digit ending each event is the level number, which only Level Complete raises. Two
    // completions make it 2, the failure reports that same 2, the third completion makes it 3, and
    // the menu then reports 3. The rows therefore depend on their order.
    const struct {
        const char* button;
        const char* page;
        const char* event;
    } pages[] = {{"Upgrade", "Upgrade Page", "start My_Upgrade0"},
                 {"Level Selection", "Level Selection Page", "start My_Levelselection0"},
                 {"In Game", "In Game Page", "start My_InGame0"},
                 {"Level Complete", "Level Complete Page", "complete My_LevelComplete1"},
                 {"Level Complete", "Level Complete Page", "complete My_LevelComplete2"},
                 {"Level Fail", "Level Fail Page", "fail My_LevelFail2"},
                 {"Level Complete", "Level Complete Page", "complete My_LevelComplete3"},
                 {"Menu", "Menu Page", "start My_Menu3"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.event);
        Press(p.button);
        EXPECT_TRUE(world.FindIncludingInactive(p.page)->ActiveSelf());
        // The page's event must be the newest one, so it is checked before the wait, during which
        // adverts could add their own.
        EXPECT_EQ(Events().back(), p.event);
        StepSeconds(2);
        Dismiss();  // a result page's interstitial
        Dismiss();
    }

    Press("Request AdMob");
    EXPECT_EQ(Status(), "admob requested : ");
    StepSeconds(31);  // past the spacing of the result pages' adverts
    Press("Show AdMob");
    EXPECT_EQ(Status(), "show admob ad ");
    // Which network answers is left open, because the chain chooses it; the VideoNet buttons below
    // name their network exactly.
    EXPECT_NE(OnScreen(), "") << "the attempt went through the gate to a chain";
    Dismiss();
    StepSeconds(1);  // VideoNet loads its next advert
    Press("VideoNet Ad");
    EXPECT_EQ(OnScreen(), "VideoNet");
    Dismiss();
    StepSeconds(1);
    Press("VideoNet Rewarded");
    EXPECT_EQ(OnScreen(), "VideoNet");
    EXPECT_TRUE(networks->Showing()->Current().rewarded);
    Dismiss();
    StepSeconds(1);
    Press("Rewarded Video");
    EXPECT_NE(OnScreen(), "") << "the controller's own rewarded entry";
    Dismiss();
    Press("Load ironSource");
    Press("Show ironSource");
    EXPECT_EQ(OnScreen(), "") << "those two only log";
    Press("Rate");
    EXPECT_TRUE(ads().ratePopup->ActiveSelf());
}

TEST_F(AdTestScene, TheAutopilotPressesEveryButtonInTurn) {
    Open(true);
    StepSeconds(60);
    // The failure carries level 1 here, not 2 as in the scripted test, because the level was
    // completed once before it.
    for (const char* event : {"start My_Upgrade0", "complete My_LevelComplete1", "fail My_LevelFail1"})
        EXPECT_TRUE(Has(event)) << event;
    // The line holds only the latest message, so Show AdMob was pressed and nothing wrote a status
    // after it.
    EXPECT_EQ(Status(), "show admob ad ");
}

}  // namespace
