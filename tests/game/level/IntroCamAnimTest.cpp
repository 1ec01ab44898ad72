// The intro fly-over on the manual clock: its start from the car camera's pose, one target step every
// 2 s, the final push, and the countdown of the run controller that its end starts.
#include "game/level/IntroCamAnim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/frontend/LevelSelection.h"
#include "game/level/GameManager.h"
#include "game/scenes/GameSystems.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::GameManager;
using game::IntroCamAnim;

constexpr double kDt = 0.01;

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class IntroCamAnimTest : public testing_support::WorldFixture {
protected:
    GameManager* gm = nullptr;
    engine::ui::Text* label = nullptr;
    IntroCamAnim* intro = nullptr;
    GameObject* introCam = nullptr;
    GameObject* carCam = nullptr;
    double firstFrame = 0;  // game time of the intro's first frame

    void SetUp() override {
        game::AddGameSystems(world, {.audioDevice = false});
        game::LevelSelection::levelNumber = 2;  // no help popup
    }

    // A run controller with its countdown panel and label (no catalogues: the level set-up logs and
    // does nothing), and a level root carrying the intro.
    void Make(const std::vector<Vec3>& targets, bool showLastAnim, bool withController = true) {
        world.Build([&] {
            if (withController) {
                GameObject* ui = world.CreateObject("GameUi");
                GameObject* panel = world.CreateObject("CountDownPanel", ui);
                label = world.CreateObject("CountDownText", panel)->AddComponent<engine::ui::Text>();
                gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
                gm->GameUi = ui;
                gm->countDownText = label;
            }
            GameObject* rig = world.CreateObject("CarRig");
            rig->transform.SetPosition({100, 0, 0});
            carCam = world.CreateObject("CarCamera", rig);
            carCam->transform.SetLocalPosition({0, 3, -6});
            carCam->transform.SetEulerAngles({15, 30, 0});

            GameObject* level = world.CreateObject("Level2");
            introCam = world.CreateObject("IntroCamera", level);
            introCam->AddComponent<engine::render::Camera>();
            intro = level->AddComponent<IntroCamAnim>();
            intro->introCam = introCam;
            intro->carCam = carCam;
            intro->showLastAnim = showLastAnim;
            for (size_t i = 0; i < targets.size(); ++i) {
                GameObject* t = world.CreateObject("Target" + std::to_string(i), level);
                t->transform.SetPosition(targets[i]);
                t->transform.SetEulerAngles({10.0f * static_cast<float>(i + 1), 90, 0});
                intro->allTargets.emplace_back(t);
            }
        });
        world.Step(kDt);
        firstFrame = world.time.Now();
    }
    // Steps until `seconds` of game time after the intro's first frame.
    void StepTo(double seconds) {
        while (world.time.Now() < firstFrame + seconds - 1e-9) world.Step(kDt);
    }
    bool PanelShown() const { return label->transform().Parent()->gameObject().ActiveSelf(); }
};

TEST_F(IntroCamAnimTest, StartsHiddenThenTakesTheCarCamerasPoseOnItsFirstFrame) {
    world.Build([&] {
        GameObject* level = world.CreateObject("Level");
        introCam = world.CreateObject("IntroCamera", level);
        carCam = world.CreateObject("CarCamera");
        carCam->transform.SetPosition({4, 5, 6});
        carCam->transform.SetEulerAngles({20, 40, 0});
        intro = level->AddComponent<IntroCamAnim>();
        intro->introCam = introCam;
        intro->carCam = carCam;
    });
    EXPECT_EQ(IntroCamAnim::_instance.Get(), intro);
    EXPECT_FALSE(introCam->ActiveSelf());
    world.Step(kDt);
    EXPECT_TRUE(introCam->ActiveSelf());
    ExpectNear(introCam->transform.LocalPosition(), {4, 5, 6}, 1e-4f);
    ExpectNear(introCam->transform.EulerAngles(), {20, 40, 0}, 1e-3f);
}

TEST_F(IntroCamAnimTest, ThreeTargetsAreVisitedEveryTwoSecondsAndTheCountdownFollows) {
    const std::vector<Vec3> targets = {{0, 10, 0}, {20, 12, 30}, {-10, 8, 60}};
    Make(targets, false);
    // The intro starts where the car camera is, as a local position under the level root.
    ExpectNear(introCam->transform.Position(), {0, 3, -6}, 1e-4f);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const double step = 2.0 + 2.0 * i;
        StepTo(step + 0.5);  // the move waits out its delay first
        EXPECT_EQ(intro->value, i + 1);
        const Vec3 before = introCam->transform.Position();
        StepTo(step + 1.0);  // 0.5 s delay plus 0.5 s move: there
        const Vec3 goal = targets[i] + Vec3(5, -2, 0);
        ExpectNear(introCam->transform.Position(), goal, 1e-3f);
        ExpectNear(introCam->transform.EulerAngles(), {10.0f * static_cast<float>(i + 1), 90, 0}, 1e-2f);
        if (i > 0) {
            EXPECT_GT(glm::length(before - goal), 1.0f);
        }
    }
    // The end check runs at 8 s: the countdown counts 1.1 s per step from then.
    StepTo(9.09);
    EXPECT_EQ(label->GetText(), "");
    EXPECT_FALSE(PanelShown());
    StepTo(9.11);
    EXPECT_EQ(label->GetText(), "3");
    StepTo(9.21);
    EXPECT_TRUE(PanelShown());  // EnableCountDownObjs, 1.2 s after the intro ended
    StepTo(12.41);
    EXPECT_EQ(label->GetText(), "GO");
    EXPECT_TRUE(introCam->ActiveSelf());  // left on: the scene's camera order decides the view
}

TEST_F(IntroCamAnimTest, WithoutTargetsTheCountdownStartsTwoSecondsAfterTheFirstFrame) {
    Make({}, false);
    StepTo(3.09);
    EXPECT_EQ(label->GetText(), "");
    StepTo(3.11);
    EXPECT_EQ(label->GetText(), "3");
    ExpectNear(introCam->transform.Position(), {0, 3, -6}, 1e-4f);
}

TEST_F(IntroCamAnimTest, TheFinalPushMovesTwentyMetresAlongZInFiveSecondsBeforeTheCountdown) {
    Make({{0, 10, 0}}, true);
    StepTo(4.0);  // the end check: the push begins from the first target's pose
    const Vec3 start = introCam->transform.Position();
    ExpectNear(start, {5, 8, 0}, 1e-3f);
    StepTo(6.5);
    EXPECT_NEAR(introCam->transform.Position().z, start.z + 10, 0.1f);
    StepTo(9.0);
    ExpectNear(introCam->transform.Position(), start + Vec3(0, 0, 20), 1e-3f);
    StepTo(10.09);
    EXPECT_EQ(label->GetText(), "");
    StepTo(10.11);
    EXPECT_EQ(label->GetText(), "3");
}

TEST_F(IntroCamAnimTest, AFrozenGameHoldsTheIntro) {
    Make({{0, 10, 0}}, false);
    world.SetTimeScale(0);  // the help popup or the pause page
    StepSeconds(10, kDt);
    EXPECT_EQ(intro->value, 0);
    world.SetTimeScale(1);
    StepTo(2.01);
    EXPECT_EQ(intro->value, 1);
}

TEST_F(IntroCamAnimTest, EmptyTargetSlotsAndAMissingControllerEndQuietly) {
    testing_support::LogCapture log;
    Make({{0, 10, 0}}, false, false);
    intro->allTargets.insert(intro->allTargets.begin(), nullptr);
    StepTo(8);
    EXPECT_EQ(intro->value, 2);
    ExpectNear(introCam->transform.Position(), {5, 8, 0}, 1e-3f);  // the empty step held the camera
    EXPECT_TRUE(log.Contains("empty"));
    EXPECT_TRUE(log.Contains("no countdown"));
}

}  // namespace

namespace {

// An intro seen to its end before can be cut short with a tap or a key (the back key excepted); the
// first time it plays out whatever is pressed.
class IntroSkipTest : public IntroCamAnimTest {
protected:
    void SetUp() override {
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        IntroCamAnimTest::SetUp();
    }
    void TearDown() override {
        IntroCamAnimTest::TearDown();
        engine::store::PreferenceStore::SetCurrent(nullptr);
    }
    void Press(engine::Key key) {
        world.input.QueueKey(key, true);
        world.Step(kDt);
        world.input.QueueKey(key, false);
        world.Step(kDt);
    }
    const std::vector<Vec3> targets{{0, 10, 0}, {20, 12, 30}, {-10, 8, 60}};
};

TEST_F(IntroSkipTest, AFirstViewingPlaysOutAndASeenIntroSkips) {
    Make(targets, false);
    EXPECT_FALSE(intro->Skippable());
    StepTo(1);
    Press(engine::Key::Space);
    world.input.QueuePointerButton(true);
    world.Step(kDt);
    world.input.QueuePointerButton(false);
    StepTo(3);
    EXPECT_FALSE(intro->Ended()) << "an intro not seen before is not cut short";
    StepTo(8.5);
    EXPECT_TRUE(intro->Ended());
    EXPECT_EQ(engine::store::Prefs::GetInt("introSeen2", 0), 1);

    world.Destroy(&intro->gameObject());
    world.Destroy(&gm->gameObject());
    world.Step(kDt);
    Make(targets, false);
    EXPECT_TRUE(intro->Skippable());
    StepTo(1);
    Press(engine::Key::Escape);
    EXPECT_FALSE(intro->Ended()) << "the back key keeps its own meaning";
    Press(engine::Key::Return);
    EXPECT_TRUE(intro->Ended());
    const double skippedAt = world.time.Now();
    while (world.time.Now() < skippedAt + 1.15) world.Step(kDt);
    EXPECT_EQ(label->GetText(), "3") << "the countdown follows at once";
    StepTo(9);
    EXPECT_EQ(intro->value, 0) << "the targets are not visited after a skip";
}

TEST_F(IntroSkipTest, ATapSkipsASeenIntro) {
    engine::store::Prefs::SetInt("introSeen2", 1);
    Make(targets, false);
    StepTo(2.7);
    world.input.QueueTouch(1, {300, 300}, engine::TouchPhase::Began);
    world.Step(kDt);
    EXPECT_TRUE(intro->Ended());
}

}  // namespace
