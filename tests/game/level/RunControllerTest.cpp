// The run of a level on the manual clock: set-up, help popup, countdown, buttons.
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/frontend/CarSelection.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LoadingAnimation.h"
#include "game/level/GameManager.h"
#include "game/level/IntroCamAnim.h"
#include "game/level/LevelData.h"
#include "game/level/LevelHandler.h"
#include "engine/render/Camera.h"

namespace testing_support {
namespace {

using engine::GameObject;
using game::GameManager;
using game::LevelSelection;

// Each test registers a scene set-up, loads a game scene and advances the world's clock by hand,
// then reads the run controller's pages, labels and controls at chosen moments. The chosen level
// and the route into the scene travel through static fields, so they must be set before Load,
// which reads them while the scene is built. A set-up has to be registered before the load that
// uses it, and later loads reuse it. Steps in game time stand still while the time scale is 0, so
// frozen phases are stepped in real time instead.
class RunControllerTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // The statics outlive a test, so they are put back here. Level 2 is the default because
        // level 1 opens the help popup and freezes the clock, which would stall tests that step
        // game time.
        LevelSelection::levelNumber = 2;
        GameManager::cameFromStarting = false;
    }
    // Levels 1..count; level 2 onwards carries an intro (whose fly-over the test plays itself).
    void RegisterLevels(int count, bool intro = true) {
        GameSceneSetup setup;
        // Level numbers count from 1 while the list counts from 0, so level i lands at index i -
        // 1. Level 1 gets no intro even when intros are asked for.
        for (int i = 1; i <= count; ++i)
            setup.levels.push_back(ParseLevel(
                SimpleLevelJson(
                    intro && i >= 2 ? R"("intro": {"targets": []}, "levelTarget": {"position": [0, 12, 150]})" : ""),
                "level" + std::to_string(i) + ".json"));
        setup.levelScore.assign(count, 100);
        // The intro data stays in the level, so the controls still wait for a countdown, but the
        // fly-over does not run and cannot start a second countdown beside the one the test
        // starts.
        setup.disableIntros = true;
        Register(setup);
    }
    // The label sits inside the panel, and the two are switched separately, so the panel is
    // reached as the label's parent and its own flag is read.
    bool PanelActive() { return gm().countDownText->transform().Parent()->gameObject().ActiveSelf(); }
};

TEST_F(RunControllerTest, CountdownFollowsTheIntrosEnd) {
    RegisterLevels(2);
    Load();
    StepGameSeconds(0.3);
    ASSERT_TRUE(gm().myCar) << "set-up ran";
    EXPECT_FALSE(gm().controlls->ActiveSelf()) << "a level with an intro waits for the countdown";
    EXPECT_FALSE(PanelActive());

    // The intro ends now (T): it starts the countdown and schedules the panel 1.2 s later.
    const double T = world.time.Now();
    // These two calls stand in for the end of the fly-over. The text is first written about 1.1 s
    // after T and the panel appears at 1.2 s, so the first figure is already there when the panel
    // shows.
    gm().StartCountDown();
    gm().Invoke("EnableCountDownObjs", 1.2f);
    // Fetched while the target is still active. The same object is then checked in every row to
    // catch the moment it is hidden, which is when the panel appears.
    GameObject* target = game::LevelData::_instance->levelTarget.Get();
    ASSERT_NE(target, nullptr);

    // The rows bracket each change by 0.05 s on either side. The text changes at about 1.1, 2.2,
    // 3.3 and 4.4 s, the controls arrive at about 5.4 s and the panel leaves at about 6.4 s.
    struct Step {
        double at;  // seconds after T
        const char* text;
        bool panel, label, controls, targetShown;
    } steps[] = {
        {1.05, "", false, false, false, true},  {1.15, "3", false, false, false, true},
        {1.25, "3", true, true, false, false},  {2.15, "3", true, true, false, false},
        {2.25, "2", true, true, false, false},  {3.35, "1", true, true, false, false},
        {4.35, "1", true, true, false, false},  {4.45, "GO", true, true, false, false},
        {5.35, "GO", true, true, false, false}, {5.45, "GO", true, true, true, false},
        {6.35, "GO", true, true, true, false},  {6.45, "GO", false, false, true, false},
    };
    for (const Step& s : steps) {
        // The step is measured from the current clock, not from the previous row, so overshoot
        // does not add up over the table. Frames of 0.01 s are fine enough to land inside the 0.05
        // s margins.
        StepGameSeconds(T + s.at - world.time.Now(), 0.01);
        SCOPED_TRACE(testing::Message() << "T + " << s.at << " s");
        EXPECT_EQ(gm().countDownText->GetText(), s.text);
        EXPECT_EQ(PanelActive(), s.panel);
        EXPECT_EQ(gm().countDownText->gameObject().ActiveSelf(), s.label);
        EXPECT_EQ(gm().controlls->ActiveSelf(), s.controls);
        EXPECT_EQ(target->ActiveSelf(), s.targetShown);
    }
}

TEST_F(RunControllerTest, CountdownFromOneShowsGoAtOnce) {
    RegisterLevels(2);
    Load();
    StepGameSeconds(0.3);
    // The count must be set before the countdown starts. The first tick, about 1.1 s later, then
    // writes GO where the full count writes 3.
    gm().countDown = 1;
    gm().StartCountDown();
    StepGameSeconds(1.15, 0.01);
    EXPECT_EQ(gm().countDownText->GetText(), "GO");
}

TEST_F(RunControllerTest, LevelWithoutIntroGetsTheControlsAtOnce) {
    RegisterLevels(2, /*intro=*/false);
    Load();
    StepGameSeconds(0.2);
    EXPECT_TRUE(gm().controlls->ActiveSelf());
    EXPECT_EQ(gm().countDownText->GetText(), "") << "no countdown";
    EXPECT_FALSE(PanelActive());
}

TEST_F(RunControllerTest, LevelOneIsFrozenUntilTheHelpPopupCloses) {
    LevelSelection::levelNumber = 1;
    RegisterLevels(2);
    Load();
    EXPECT_TRUE(gm().helpPopup->ActiveSelf());
    EXPECT_EQ(world.time.TimeScale(), 0);
    // Stepping game time would make no progress at scale 0. Three real seconds are far more than
    // the 0.1 s set-up delay, so a delay running on real time would show up here.
    StepSeconds(3);  // real time passes, game time does not
    GameObject* level1 = game::LevelHandler::instance->levels[0].Get();
    EXPECT_FALSE(level1->ActiveSelf()) << "no level before the popup closes";
    EXPECT_FALSE(gm().myCar) << "no car before the popup closes";

    gm().HideHelpPopup();
    EXPECT_EQ(world.time.TimeScale(), 1);
    EXPECT_FALSE(gm().helpPopup->ActiveSelf());
    // 0.05 s falls short of the 0.1 s delay, and the next step brings the total to 0.15 s, just
    // past it.
    StepGameSeconds(0.05);
    EXPECT_FALSE(level1->ActiveSelf()) << "set-up is 0.1 s of game time after creation";
    StepGameSeconds(0.1);
    EXPECT_TRUE(level1->ActiveSelf());
    ASSERT_TRUE(gm().myCar);
    EXPECT_NEAR(gm().myCar->transform.Position().z, 0, 0.5) << "the car stands on the start point";
}

TEST_F(RunControllerTest, AnUnplayableLevelNumberPlaysLevelOne) {
    // With two levels the playable numbers are 1 and 2. The cases cover zero, a negative, the
    // first number past the end and one far beyond it.
    for (int chosen : {0, -3, 3, 99}) {
        SCOPED_TRACE(chosen);
        // Set again in every round, because loading writes the corrected 1 back into the static.
        LevelSelection::levelNumber = chosen;
        RegisterLevels(2);
        LogCapture log;
        Load();
        EXPECT_TRUE(log.Contains("not playable")) << "one clear line";
        EXPECT_EQ(LevelSelection::levelNumber, 1);
        EXPECT_TRUE(gm().helpPopup->ActiveSelf()) << "level 1 has its help popup";
        gm().HideHelpPopup();
        StepGameSeconds(0.2);
        EXPECT_TRUE(game::LevelHandler::instance->levels[0]->ActiveSelf());
        EXPECT_FALSE(game::LevelHandler::instance->levels[1]->ActiveSelf());
    }
}

TEST_F(RunControllerTest, TestSetUpActivatesOnlyItsLevelAndCar) {
    GameSceneSetup setup;
    for (int i = 0; i < 3; ++i) setup.levels.push_back(ParseLevel(SimpleLevelJson()));
    setup.cars.resize(3);
    setup.isTesting = true;
    setup.myCurrentLevelNumber = 3;
    // The test car number counts from 1, so 2 picks the second car, named "Car 1". The menu's
    // vehicleIndex counts from 0, where 2 gives "Car 2".
    setup.myCurrentCarNumber = 2;
    Register(setup);
    LevelSelection::levelNumber = 3;
    Load();
    StepGameSeconds(0.2);
    auto& levels = game::LevelHandler::instance->levels;
    EXPECT_FALSE(levels[0]->ActiveSelf());
    EXPECT_FALSE(levels[1]->ActiveSelf());
    EXPECT_TRUE(levels[2]->ActiveSelf());
    EXPECT_EQ(gm().myCar->Name(), "Car 1");

    // Reached through the menu, the scene ignores its test set-up.
    GameManager::cameFromStarting = true;
    // Differs from the test level 3, so the active level shows which of the two sources was used.
    LevelSelection::levelNumber = 2;
    Load();
    StepGameSeconds(0.2);
    EXPECT_FALSE(gm().isTesting);
    EXPECT_TRUE(game::LevelHandler::instance->levels[1]->ActiveSelf());
    EXPECT_FALSE(game::LevelHandler::instance->levels[2]->ActiveSelf());
    GameManager::cameFromStarting = false;
}

// A scene started on its own (nothing chose a level) plays its test level, and the help popup, the
// rewards and the ad report follow that level rather than a level 0.
TEST_F(RunControllerTest, AStandaloneTestSceneCountsAsItsTestLevel) {
    GameSceneSetup setup;
    for (int i = 0; i < 3; ++i) setup.levels.push_back(ParseLevel(SimpleLevelJson()));
    setup.isTesting = true;
    setup.myCurrentLevelNumber = 3;
    Register(setup);
    LevelSelection::levelNumber = 0;
    Load();
    // Checked before any step: the number must be settled during the load, because the help popup
    // is decided there too.
    EXPECT_EQ(LevelSelection::levelNumber, 3);
    EXPECT_FALSE(gm().helpPopup->ActiveSelf());
    StepGameSeconds(0.2);
    EXPECT_TRUE(game::LevelHandler::instance->levels[2]->ActiveSelf());
}

TEST_F(RunControllerTest, TheSelectedCarOutlivesTheMenuScene) {
    GameSceneSetup setup;
    setup.levels.push_back(ParseLevel(SimpleLevelJson()));
    setup.levels.push_back(ParseLevel(SimpleLevelJson()));
    setup.cars.resize(3);
    Register(setup);
    // The menu's car page (or the command line) selects car 2, then the menu scene goes.
    ASSERT_TRUE(world.LoadSceneNow("Menu"));
    // The choice is made on a component of the menu scene, which the next load removes, so the
    // selection has to be kept outside that object.
    world.Find("Menu Page")->AddComponent<game::CarSelection>()->vehicleIndex = 2;
    Load();
    StepGameSeconds(0.2);
    EXPECT_EQ(gm().myCar->Name(), "Car 2");
    EXPECT_TRUE(GameManager::cameFromInGame);
    // A retry reloads the game scene and keeps the choice.
    Load();
    StepGameSeconds(0.2);
    EXPECT_EQ(gm().myCar->Name(), "Car 2");
}

TEST_F(RunControllerTest, PauseFreezesAndHomeOrRetryThawsThroughTheLoadingPage) {
    RegisterLevels(2);
    Load("InGame2");
    StepGameSeconds(0.2);
    gm().PauseClicked();
    EXPECT_EQ(world.time.TimeScale(), 0);
    EXPECT_TRUE(gm().pausePage->ActiveSelf());
    gm().ResumeClicked();
    EXPECT_EQ(world.time.TimeScale(), 1);
    EXPECT_FALSE(gm().pausePage->ActiveSelf());

    gm().PauseClicked();
    gm().HomeClicked();
    // The scale has to be back at 1 before leaving, or the next scene would begin frozen.
    EXPECT_EQ(world.time.TimeScale(), 1);
    EXPECT_TRUE(gm().loadingPage->ActiveSelf());
    EXPECT_EQ(gm().loadingPage->GetComponent<game::LoadingAnimation>()->nextSceneName, "Menu");
}

TEST_F(RunControllerTest, RetryReloadsTheActiveGameScene) {
    RegisterLevels(2);
    for (const char* scene : {"InGame1", "InGame2"}) {
        SCOPED_TRACE(scene);
        Load(scene);
        StepGameSeconds(0.2);
        const int before = builds_;
        // A handle, not the address: the new controller may be built where the old one was freed.
        engine::Ref<GameManager> first = &gm();
        gm().PauseClicked();
        gm().RetryClicked();
        EXPECT_EQ(world.time.TimeScale(), 1);
        EXPECT_EQ(gm().loadingPage->GetComponent<game::LoadingAnimation>()->nextSceneName, scene);
        StepGameSeconds(5.2);  // the loading bar fills in 4.95 s
        EXPECT_EQ(builds_, before + 1) << "the scene was built again";
        EXPECT_EQ(world.ActiveSceneName(), scene);
        EXPECT_FALSE(first.IsValid()) << "the old controller went with its scene";
        EXPECT_NE(GameManager::_instance(), nullptr);
    }
}

// A level file's intro, as the builder wires it: the fly-over visits its one target, the countdown
// follows, and hiding the level's target when the panel comes in takes the intro camera with it.
TEST_F(RunControllerTest, ALevelFilesIntroLeadsIntoTheCountdown) {
    // Intros are not disabled in this set-up, so the fly-over itself has to start the countdown.
    GameSceneSetup setup;
    setup.levels = {
        ParseLevel(SimpleLevelJson()),
        ParseLevel(SimpleLevelJson(R"("intro": {"targets": [{"position": [0, 14, 60], "rotation": [15, 0, 0]}]})"))};
    setup.levelScore = {100, 100};
    Register(setup);
    Load();
    while (!gm().myCar) world.Step(kFrame);
    world.Step(kFrame);  // the level's first frame: the intro starts
    const double F = world.time.Now();
    auto* intro = game::IntroCamAnim::_instance.Get();
    ASSERT_NE(intro, nullptr);
    GameObject& introCam = *intro->introCam;
    // Read through the hierarchy, because the camera is later hidden by switching off an object
    // above it, which leaves its own flag alone.
    EXPECT_TRUE(introCam.ActiveInHierarchy());
    EXPECT_FALSE(gm().controlls->ActiveSelf());
    // One target: the end check at F + 4 starts the countdown; the panel (and the level target with
    // the intro camera) at F + 5.2; the controls at F + 9.4.
    StepGameSeconds(F + 5.1 - world.time.Now(), 0.01);
    // The figure is written 1.1 s after the countdown starts at F + 4, slightly before the panel
    // arrives, so the intro camera is still up.
    EXPECT_EQ(gm().countDownText->GetText(), "3");
    EXPECT_TRUE(introCam.ActiveInHierarchy());
    StepGameSeconds(F + 5.3 - world.time.Now(), 0.01);
    EXPECT_FALSE(introCam.ActiveInHierarchy()) << "the view goes back to the car's camera";
    StepGameSeconds(F + 9.3 - world.time.Now(), 0.01);
    EXPECT_FALSE(gm().controlls->ActiveSelf());
    StepGameSeconds(0.2, 0.01);
    EXPECT_TRUE(gm().controlls->ActiveSelf());
}

TEST_F(RunControllerTest, LevelSixHasAShortFarClip) {
    // The neighbours 5 and 7 show that the clip distance belongs to this one level and is not a
    // threshold.
    for (int level : {5, 6, 7}) {
        SCOPED_TRACE(level);
        LevelSelection::levelNumber = level;
        RegisterLevels(7, /*intro=*/false);
        Load();
        StepGameSeconds(0.2);
        const float far = game::LevelHandler::instance->mainCam->GetComponent<engine::render::Camera>()->farClipPlane;
        EXPECT_EQ(far == 65.0f, level == 6);
    }
}

}  // namespace
}  // namespace testing_support
