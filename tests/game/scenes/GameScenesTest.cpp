// The game scenes as the program builds them (RegisterScenes over the checkout's content folder),
// headless on the manual clock: what each scene holds, the start scene's hand-over, a level started
// as the command line starts it, the in-level buttons, and level 1 played to its end by the autopilot.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/Autopilot.h"
#include "game/frontend/CarSelection.h"
#include "game/frontend/CommonButtonsController.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LoadingAnimation.h"
#include "game/level/CarHandler.h"
#include "game/level/GameManager.h"
#include "game/level/LevelHandler.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/Scenes.h"
#include "game/state/RunReport.h"
#include "game/state/SaveData.h"
#include "game/scenes/AdTestAutopilot.h"
#include "game/scenes/AdTestScene.h"
#include "game/state/GameEnumsData.h"
#include "engine/vehicle/ControlSettings.h"
#include "support/WorldFixture.h"
#include "support/ContentDir.h"

namespace {

using engine::GameObject;

// Runs the real scenes against a preference store held in memory, so what a test earns or unlocks
// is gone when it ends.
class GameScenes : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        // Set before any system or scene exists, so everything built later finds this empty store.
        // The coin check after level 1 depends on it starting empty.
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        game::AddGameSystems(world, {.audioDevice = false});
        game::RunReport::Clear();
    }
    void TearDown() override {
        // The base class goes first, so the store is still in place while it tears down; only then
        // is it taken away.
        WorldFixture::TearDown();
        engine::store::PreferenceStore::SetCurrent(nullptr);
    }
    // The program's start, as the command line sets it up: the start scene, then one frame.
    void Start(std::optional<int> level = {}, std::optional<int> car = {}, bool autopilot = false) {
        // Level and car stay empty unless the caller gives them, and an empty level is what sends
        // the start scene to the menu.
        game::GameSetup setup;
        setup.level = level;
        setup.car = car;
        setup.autopilot = autopilot;
        setup.contentDir = testing_support::ContentDir();
        game::RegisterScenes(world, setup);
        ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));
        // The frame in which the start scene hands over; tests look at the active scene straight
        // afterwards.
        StepFrames(1);
    }
    const game::GameContent& Content() const { return game::GameContent::Get(testing_support::ContentDir()); }
    // The fallback keeps a run that never reported apart from one that is running, so loops
    // waiting on "running" end at once in that case.
    std::string Outcome() const { return game::RunReport::Fields().value("outcome", std::string("<none>")); }
    // The button `name` somewhere under `page`.
    static engine::ui::Button* ButtonIn(GameObject& page, const std::string& name) {
        // Searches depth first and takes the first child with that name. If that child has no
        // Button the answer is null, and its later siblings are not tried. Inactive children are
        // visited too, so buttons on hidden pages can be found.
        for (int i = 0; i < page.transform.ChildCount(); ++i) {
            GameObject& child = page.transform.GetChild(i)->gameObject();
            if (child.Name() == name) return child.GetComponent<engine::ui::Button>();
            if (auto* b = ButtonIn(child, name)) return b;
        }
        return nullptr;
    }
};

TEST_F(GameScenes, EachHoldsTheWholeLevelListItsOwnLevelsBuiltAndTheTenCars) {
    const auto& content = Content();
    ASSERT_GE(content.LevelCount(), 12);
    ASSERT_EQ(content.CarCount(), 10);
    // Needed first because it registers the scenes that the loop then loads by name.
    Start(1);
    for (const char* scene : {"InGame1", "InGame2"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(world.LoadSceneNow(scene));
        // Fetched again for each scene, since every load builds its own handler.
        auto* lh = game::LevelHandler::instance.Get();
        ASSERT_NE(lh, nullptr);
        ASSERT_EQ(static_cast<int>(lh->levels.size()), content.LevelCount());
        for (int n = 1; n <= content.LevelCount(); ++n) {
            SCOPED_TRACE("level " + std::to_string(n));
            // Levels count from 1 and the vector from 0, so level 1 is at index 0.
            ASSERT_TRUE(lh->levels[n - 1].IsValid());
            EXPECT_FALSE(lh->levels[n - 1]->ActiveSelf()) << "the run activates the chosen level";
            const bool ours = content.SceneOf(n) == scene;
            // Compares both ways: a level of this scene must have children, and a level of the
            // other scene must have none.
            EXPECT_EQ(lh->levels[n - 1]->transform.ChildCount() > 0, ours) << "own levels built, others empty";
        }
        auto* ch = game::CarHandler::instance.Get();
        ASSERT_NE(ch, nullptr);
        ASSERT_EQ(ch->cars.size(), 10u);
        for (auto& car : ch->cars) {
            ASSERT_TRUE(car.IsValid());
            EXPECT_FALSE(car->ActiveSelf());
            // More than four children means four wheels and at least one part of a body.
            EXPECT_GT(car->transform.ChildCount(), 4) << car->Name() << ": wheels and a body";
        }
        game::GameManager& gm = *game::GameManager::_instance();
        EXPECT_EQ(gm.levelScore, content.levelList.levelScore);
        for (const auto* page : {&gm.GameUi, &gm.controlls, &gm.levelCompletePage, &gm.levelFailpage, &gm.pausePage,
                                 &gm.loadingPage, &gm.getDownVehicleUI, &gm.retryPage, &gm.helpPopup})
            EXPECT_TRUE(page->IsValid());
        ASSERT_TRUE(gm.countDownText.IsValid());
        auto* loading = gm.loadingPage->GetComponent<game::LoadingAnimation>();
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->nextSceneName, "Menu") << "home leaves for the menu";
    }
}

TEST_F(GameScenes, WithoutALevelTheStartSceneHandsOverToTheMenuAtOnce) {
    // The number is static and survives from test to test. Setting it to 7 and finding 7
    // afterwards shows that the start does not touch it.
    game::LevelSelection::levelNumber = 7;  // a choice left from an earlier test
    Start();
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
    EXPECT_EQ(game::LevelSelection::levelNumber, 7) << "only the level grid chooses a level now";
}

// As `--level N --car I`: the level's own scene at once, the chosen level and car on the start.
TEST_F(GameScenes, ALevelAndCarFromTheCommandLineLoadTheLevelsSceneWithThatCar) {
    const auto& content = Content();
    int other = 0;  // the first level of the second scene
    // The `!other` condition stops the search at the first match, so later levels of that scene do
    // not replace it.
    for (int n = 1; n <= content.LevelCount() && !other; ++n)
        if (content.SceneOf(n) == "InGame2") other = n;
    // Catches both 0, when no level uses the second scene, and 1, which has to belong to the
    // first.
    ASSERT_GT(other, 1);
    Start(other, 3);
    EXPECT_EQ(world.ActiveSceneName(), "InGame2");
    // Gives the run time to activate the level and pick the car before they are checked.
    StepSeconds(0.2);
    game::GameManager& gm = *game::GameManager::_instance();
    ASSERT_TRUE(gm.myCar.IsValid());
    // The car index counts from 0, so 3 is the fourth car, while the level number counts from 1
    // and needs the -1 below.
    EXPECT_EQ(gm.myCar.Get(), game::CarHandler::instance->cars[3].Get());
    EXPECT_TRUE(game::LevelHandler::instance->levels[other - 1]->ActiveSelf());
    EXPECT_EQ(game::RunReport::Fields()["level"], other);
    EXPECT_EQ(game::RunReport::Fields()["car"], 3);
    EXPECT_EQ(Outcome(), "running");

    // The in-level buttons are wired to the run: pause stops the clock, resume starts it again.
    ButtonIn(*gm.GameUi, "Pause Button")->Press();
    // Checked without stepping a frame, so the press has to take effect immediately.
    EXPECT_TRUE(gm.pausePage->ActiveSelf());
    EXPECT_EQ(world.time.TimeScale(), 0);
    // Frames pass while paused, to show that resuming works after the game has stood still and not
    // only in the same frame.
    StepFrames(2);
    ButtonIn(*gm.pausePage, "Resume Button")->Press();
    EXPECT_FALSE(gm.pausePage->ActiveSelf());
    EXPECT_EQ(world.time.TimeScale(), 1);
    // The pause page's retry covers the level with the loading page, which reloads this scene.
    ButtonIn(*gm.GameUi, "Pause Button")->Press();
    ButtonIn(*gm.pausePage, "Retry Button")->Press();
    // Retry is pressed while paused, so it has to start the clock again as well as show the
    // loading page.
    EXPECT_EQ(world.time.TimeScale(), 1);
    EXPECT_TRUE(gm.loadingPage->ActiveSelf());
    // Checks only where the loading page will lead; the reload itself is not played here.
    EXPECT_EQ(gm.loadingPage->GetComponent<game::LoadingAnimation>()->nextSceneName, "InGame2");
}

TEST_F(GameScenes, TheAutopilotClosesTheHelpPopupAndFinishesLevel1) {
    const int reward = Content().levelList.levelScore.at(0);
    Start(1, 0, true);
    ASSERT_EQ(world.ActiveSceneName(), "InGame1");
    StepFrames(2);
    game::GameManager& gm = *game::GameManager::_instance();
    EXPECT_TRUE(gm.helpPopup->ActiveSelf()) << "level 1 opens with its help popup";
    EXPECT_EQ(world.time.TimeScale(), 0);
    StepSeconds(1);
    EXPECT_FALSE(gm.helpPopup->ActiveSelf()) << "closed like a player would";
    EXPECT_EQ(world.time.TimeScale(), 1);

    while (Outcome() == "running" && world.time.Now() < 150) world.Step(testing_support::kFrame);
    ASSERT_EQ(Outcome(), "complete") << "after " << world.time.Now() << " s";
    ASSERT_NE(gm.myCar->GetComponent<engine::vehicle::Autopilot>(), nullptr);
    StepSeconds(1.5);
    EXPECT_TRUE(gm.levelCompletePage->ActiveSelf());
    EXPECT_FALSE(gm.levelFailpage->ActiveSelf());
    EXPECT_EQ(engine::store::Prefs::GetInt(game::SaveData::totalCoins), reward);
    EXPECT_EQ(game::RunReport::Fields()["totalCoins"], reward);
    EXPECT_EQ(game::RunReport::Fields()["levelUnlocked"], 2) << "a fresh store is seeded as the menu seeds it";
    EXPECT_GE(game::RunReport::Fields()["stars"].get<int>(), 1);
}

// The view button: top view, default view, top view, each reached after 1 s in the camera's own
// space, and the top view really shows from above the car while the chase camera follows it.
TEST_F(GameScenes, TheCameraButtonShowsTheTopAndTheDefaultView) {
    Start(2, 0, true);
    StepSeconds(8);  // past the intro and the countdown
    game::GameManager& gm = *game::GameManager::_instance();
    GameObject& cam = *game::LevelHandler::instance->mainCam;
    engine::ui::Button* button = ButtonIn(*gm.GameUi, "Camera Button");
    ASSERT_NE(button, nullptr);
    const engine::Vec3 home = gm.camInitPos;
    struct View {
        engine::Vec3 local, angles;
        bool high;
    };
    for (const View& v : {View{{0, 12, -3}, {50, 0, 0}, true}, View{home, gm.camInitRotation, false},
                          View{{0, 12, -3}, {50, 0, 0}, true}}) {
        button->Press();
        StepSeconds(1.1);
        const engine::Vec3 at = cam.transform.LocalPosition();
        EXPECT_NEAR(glm::distance(at, v.local), 0, 0.01f) << at.x << ", " << at.y << ", " << at.z;
        EXPECT_NEAR(cam.transform.LocalEulerAngles().x, v.angles.x, 0.1f);
        const float above = cam.transform.Position().y - gm.myCar->transform.Position().y;
        if (v.high) EXPECT_GT(above, 10) << "the top view looks down on the car";
        else EXPECT_LT(above, 5) << "the chase view is behind the car";
    }
}

// The menu comes before every level in a normal launch; the game scene's MORE GAMES button still
// reaches the one controller that outlives both scenes.
TEST_F(GameScenes, OneCommonButtonsControllerOutlivesTheMenu) {
    game::GameSetup setup;
    setup.contentDir = testing_support::ContentDir();
    setup.promotion = true;
    setup.configUrl = "http://127.0.0.1:9/AdsetupXML.xml";  // nothing answers: the start scene's own values
    game::RegisterScenes(world, setup);
    ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));
    auto* kept = game::CommonButtonsController::instance.Get();
    ASSERT_NE(kept, nullptr);
    for (int i = 0; i < 60 * 12 && world.ActiveSceneName() != "Menu"; ++i) world.Step(testing_support::kFrame);
    ASSERT_EQ(world.ActiveSceneName(), "Menu");
    StepSeconds(1);  // the main menu page shown
    EXPECT_EQ(game::CommonButtonsController::instance.Get(), kept) << "the menu uses it, makes none";
    game::LevelSelection::levelNumber = 1;
    ASSERT_TRUE(world.LoadSceneNow("InGame1"));
    StepSeconds(1);
    ASSERT_TRUE(game::CommonButtonsController::instance.IsValid()) << "the menu's died with the menu";
    EXPECT_EQ(game::CommonButtonsController::instance.Get(), kept);
}
// A touch wheel chosen on the settings page stays a wheel on the second level load and after.
TEST_F(GameScenes, TheTouchWheelChoiceSurvivesLevelLoads) {
    using engine::vehicle::ControlSettings;
    const ControlSettings saved = ControlSettings::Shared();
    ControlSettings::Shared().controlType = ControlSettings::kMobile;
    ControlSettings::Shared().selectedToolbarIndex = ControlSettings::kToolbarWheel;
    Start(1);
    for (int load = 1; load <= 3; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        if (load > 1) {
            ASSERT_TRUE(world.LoadSceneNow("InGame1"));
        }
        StepFrames(3);
        game::GameManager& gm = *game::GameManager::_instance();
        EXPECT_TRUE(ControlSettings::Shared().TouchWheel());
        EXPECT_EQ(ButtonIn(*gm.controlls, "Left"), nullptr) << "no steering buttons";
        EXPECT_EQ(ButtonIn(*gm.controlls, "Right"), nullptr);
    }
    ControlSettings::Shared() = saved;
}

// `--scene AdTest --autopilot` on a fresh store: the autopilot accepts the privacy popup as a player
// would, and goes on to press the ad test pages' buttons.
TEST_F(GameScenes, TheAdTestAutopilotAcceptsThePrivacyPopup) {
    game::GameSetup setup;
    setup.contentDir = testing_support::ContentDir();
    setup.promotion = true;
    setup.adTest = true;
    setup.autopilot = true;
    setup.configUrl = "http://127.0.0.1:9/AdsetupXML.xml";
    game::RegisterScenes(world, setup);
    ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));
    StepFrames(2);
    EXPECT_EQ(game::GameEnumsData::firstTime(), 0) << "a fresh store asks";
    for (int i = 0; i < 60 * 20 && world.ActiveSceneName() != game::kAdTestScene; ++i)
        world.Step(testing_support::kFrame);
    StepSeconds(6);
    EXPECT_EQ(game::GameEnumsData::firstTime(), 1) << "accepted";
    EXPECT_EQ(world.ActiveSceneName(), game::kAdTestScene);
    const auto* pilot = world.FindObjectOfType<game::AdTestAutopilot>();
    ASSERT_NE(pilot, nullptr);
    EXPECT_GT(pilot->Pressed(), 0);
}

}  // namespace
