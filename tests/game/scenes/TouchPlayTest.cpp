// Touch only, as on a phone: no keyboard, no mouse and no autopilot. Fingers tap through the menu
// (main menu, car page with its preview dragged round, level grid), drive level 1 to its finish on the
// on-screen pedals and steering buttons, pause and resume on the way, and tap NEXT back to the car
// page. The steering wheel scheme is driven with two fingers at once. All headless on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ControlSettings.h"
#include "engine/vehicle/OnScreenControls.h"
#include "game/frontend/CarSelection.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/PageHandler.h"
#include "game/level/GameManager.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Scenes.h"
#include "game/state/RunReport.h"
#include "support/WorldFixture.h"
#include "support/ContentDir.h"

namespace {

using engine::GameObject;
using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;
using engine::vehicle::ControlSettings;

// Finger ids are kept apart by use: 1 to 4 hold the driving controls, 7 drags the preview car and
// 9 taps buttons. A tap can therefore never be mistaken for the movement or release of a finger
// that is still down.
class TouchPlay : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        // Screen size, insets and touch size are all set before the first scene loads, so the menu
        // is laid out for them from the start.
        ui_ = &game::AddGameSystems(world, {.audioDevice = false, .screenWidth = 2400, .screenHeight = 1080});
        ui_->SetSafeInsets({110, 0, 0, 0});
        ui_->SetMinimumTouchSize(48 * 2.625f);
        game::RunReport::Clear();
        // These statics and the run report outlive a single test. They are cleared before the
        // start scene loads, so that the run begins at the main menu whatever ran earlier.
        game::GameManager::cameFromInGame = false;
        game::GameManager::cameFromStarting = false;
        game::LevelSelection::levelNumber = 0;
        world.SetTimeScale(1);
        // The copy has to be taken before the next two lines change the settings, or TearDown
        // would restore the touch scheme.
        saved_ = ControlSettings::Shared();
        ControlSettings::Shared().controlType = ControlSettings::kMobile;
        ControlSettings::Shared().selectedToolbarIndex = 0;
        // No level is set here, so the start scene leads to the menu and not straight into a
        // level.
        game::GameSetup setup;
        setup.contentDir = testing_support::ContentDir();
        game::RegisterScenes(world, setup);
        ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));
        StepFrames(2);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        ControlSettings::Shared() = saved_;
        engine::store::PreferenceStore::SetCurrent(nullptr);
    }
    // Falls back to a readable marker when no page has been reported yet, so a failed comparison
    // shows that case plainly.
    std::string Page() const { return game::RunReport::Fields().value("page", std::string("<none>")); }
    // Depth-first search that leaves out the root and returns the first match or null. It does not
    // look at whether an object is active, so a hidden button is found too; Tap checks for that
    // itself.
    static GameObject* Named(GameObject& root, const std::string& name) {
        for (int i = 0; i < root.transform.ChildCount(); ++i) {
            GameObject& child = root.transform.GetChild(i)->gameObject();
            if (child.Name() == name) return &child;
            if (GameObject* found = Named(child, name)) return found;
        }
        return nullptr;
    }
    // The object must have a RectTransform, and the layout must be up to date, or the point will
    // lie where the object used to be.
    static Vec2 Centre(GameObject& o) {
        const auto r = o.GetComponent<engine::ui::RectTransform>()->WindowRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Only queues the touch. Nothing reacts until the next frame is stepped, so several fingers
    // queued together arrive in the same frame.
    void Finger(int id, Vec2 p, TouchPhase phase) { world.input.QueueTouch(id, p, phase); }
    // A finger down and up on `name` under `root`, a frame apart, as a player taps it.
    void Tap(GameObject* root, const std::string& name) {
        ASSERT_NE(root, nullptr) << name;
        GameObject* target = Named(*root, name);
        ASSERT_NE(target, nullptr) << name;
        ASSERT_TRUE(target->ActiveInHierarchy()) << name << " is not shown";
        // A page that has just been shown may not have been laid out yet, and the tap point comes
        // from the laid-out rectangle.
        ui_->EnsureLayout();
        const Vec2 p = Centre(*target);
        Finger(9, p, TouchPhase::Began);
        // The press gets a frame of its own so that the interface sees it before the release. The
        // two frames after the release let the button's action take effect before the caller
        // checks the result.
        StepFrames(1);
        Finger(9, p, TouchPhase::Ended);
        StepFrames(2);
    }
    void StepUntil(const std::function<bool()>& done, double maxSeconds) {
        // The limit is measured in unscaled time because popups set the time scale to 0, and a
        // limit in game time would then never be reached. Running out of time is not reported
        // here, so callers have to check the outcome themselves.
        const double end = world.time.UnscaledNow() + maxSeconds;
        while (!done() && world.time.UnscaledNow() < end) world.Step(testing_support::kFrame);
    }

    // One frame of a player's thumbs on the pedal buttons: the gas held, steering left or right towards
    // a point of the level's driving line a little ahead, the brake when well over the line's speed.
    void Thumbs(const engine::vehicle::CarController& car, const engine::vehicle::DrivingLine& line, GameObject& hud) {
        const Vec3 pos = car.transform().Position();
        // Distance is taken on the ground plane, so a difference in height cannot keep a point
        // from counting as reached. The index only moves forward, can pass several close points in
        // one frame and stops at the last. The line must hold at least one point, which the test
        // asserts first.
        auto flat = [](Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); };
        while (next_ + 1 < line.points.size() && flat(pos, line.points[next_].position) < 12) ++next_;
        const engine::vehicle::DrivingPoint& target = line.points[next_];
        const Vec3 to = target.position - pos, forward = car.transform().Forward();
        // +X right, +Z forward: the target lies to the right when this is positive.
        const float angle = std::atan2(forward.z * to.x - forward.x * to.z, forward.x * to.x + forward.z * to.z);
        const float kmh = car.SpeedKmh();
        // For a target speed of 60 the gas is held below 65 and the brake above 75. Between the
        // two the car coasts, which keeps the thumbs from flicking between pedals.
        Hold(1, hud, "Gas", kmh < target.speedKmh + 5);
        Hold(2, hud, "Brake", kmh > target.speedKmh + 15);
        // Within 0.05 radians, about 3 degrees, neither button is held. The two conditions exclude
        // each other, so Left and Right are never both down.
        Hold(3, hud, "Left", angle < -0.05f);
        Hold(4, hud, "Right", angle > 0.05f);
    }
    void Hold(int id, GameObject& hud, const char* name, bool down) {
        // Thumbs calls this every frame, but a touch is sent only when the wanted state changes.
        // Holding a button is thus one Began and, much later, one Ended. The id is also the index
        // into held_ and must stay between 1 and 4.
        if (held_[id] == down) return;
        GameObject* button = Named(hud, name);
        ASSERT_NE(button, nullptr) << name;
        Finger(id, Centre(*button), down ? TouchPhase::Began : TouchPhase::Ended);
        held_[id] = down;
        int n = 0;
        // Each true counts as 1, so n is the number of fingers down right now, and the highest
        // value seen is kept for the check at the end of the drive.
        for (bool h : held_) n += h;
        mostFingers_ = std::max(mostFingers_, n);
    }

    void LiftThumbs(GameObject& hud) {
        // The position in this array is the finger id, so the order must match the pairs used in
        // Thumbs. Entry 0 is a filler because ids start at 1. Fingers that are already up are
        // skipped by Hold.
        const char* names[] = {"", "Gas", "Brake", "Left", "Right"};
        for (int id = 1; id <= 4; ++id) Hold(id, hud, names[id], false);
    }

    engine::ui::UiSystem* ui_ = nullptr;
    ControlSettings saved_;
    size_t next_ = 0;
    // Indexed by finger id; slot 0 stays unused.
    bool held_[5] = {};
    int mostFingers_ = 0;
};

TEST_F(TouchPlay, FingersPlayTheMenuAndLevelOneToTheFinish) {
    // This reference belongs to the menu scene and is used only until the level is picked.
    game::PageHandler& pages = *game::PageHandler::instance;
    ASSERT_EQ(Page(), "menu");
    Tap(pages.menuPage.Get(), "Play Button");
    StepSeconds(1);
    ASSERT_EQ(Page(), "carselection");

    // The preview car follows a finger dragged across it.
    const auto& cars = game::CarSelection::_instance();
    ASSERT_TRUE(cars.IsValid());
    engine::Transform& model = cars->myVehicle[cars->vehicleIndex]->transform;
    ui_->EnsureLayout();
    const Vec2 from{1300, 600};
    Finger(7, from, TouchPhase::Began);
    StepFrames(1);
    // Read after the finger is down, so the turn is measured from the start of the drag.
    const engine::Quat before = model.Rotation();
    for (int i = 1; i <= 10; ++i) {
        // Each position is counted from the starting point, not from the last one: ten moves of 30
        // px end at 300 px, where the finger is then lifted.
        Finger(7, from + Vec2(30.0f * i, 0), TouchPhase::Moved);
        StepFrames(1);
    }
    Finger(7, from + Vec2(300, 0), TouchPhase::Ended);
    StepFrames(1);
    // Combining the old rotation with the inverse of the new one leaves just the difference
    // between them. Its angle is the size of the turn, whatever the axis or direction.
    const float turned = glm::degrees(glm::angle(before * glm::inverse(model.Rotation())));
    EXPECT_GT(turned, 60) << "a 300 px drag turns the car well past its idle spin";

    Tap(pages.carSelectionPage.Get(), "Select Button");
    ASSERT_EQ(Page(), "levelselection");
    StepSeconds(1);
    Tap(pages.levelSelectionPage.Get(), "Level 1");
    const std::string scene = game::GameContent::Get(testing_support::ContentDir()).SceneOf(1);
    StepUntil([&] { return world.ActiveSceneName() == scene; }, 8);
    ASSERT_EQ(world.ActiveSceneName(), scene);
    StepFrames(2);

    game::GameManager* gm = game::GameManager::_instance();
    ASSERT_NE(gm, nullptr);
    // Levels are stored from index 0, so level 1 is the first entry. The entry itself can be
    // empty, hence the check before it is used.
    const auto& level = game::GameContent::Get(testing_support::ContentDir()).levels.at(0);
    ASSERT_TRUE(level);
    const engine::vehicle::DrivingLine& line = level->drivingLine;
    ASSERT_FALSE(line.Empty());
    // Level 1's help popup stands the game still until a finger closes it.
    StepUntil([&] { return gm->helpPopup->ActiveSelf(); }, 5);
    ASSERT_TRUE(gm->helpPopup->ActiveSelf());
    EXPECT_EQ(world.time.TimeScale(), 0);
    Tap(gm->helpPopup.Get(), "Got It Button");
    EXPECT_FALSE(gm->helpPopup->ActiveSelf());
    GameObject* hud = nullptr;
    // Looks the pedals up again on every poll, because they may not exist yet, and leaves the last
    // result in hud for the code below.
    StepUntil([&] { return (hud = world.Find("Touch Pedals")) && hud->ActiveInHierarchy(); }, 20);
    ASSERT_TRUE(hud && hud->ActiveInHierarchy()) << "the pedals show once the countdown is over";
    auto* car = gm->myCar->GetComponent<engine::vehicle::CarController>();
    ASSERT_NE(car, nullptr);
    bool paused = false;
    // The drive ends at the finish, at the fail page or after 200 unscaled seconds. Only the first
    // of these passes the assertion after the loop.
    const double end = world.time.UnscaledNow() + 200;
    while (!gm->levelCompletePage->ActiveSelf() && !gm->levelFailpage->ActiveSelf() && world.time.UnscaledNow() < end) {
        Thumbs(*car, line, *hud);
        world.Step(testing_support::kFrame);
        if (!paused && world.time.Now() > 25) {
            // Pause on the way and carry on: the pause page is a popup over the level.
            LiftThumbs(*hud);
            StepFrames(1);
            Tap(world.Find("Hud"), "Pause Button");
            ASSERT_TRUE(gm->pausePage->ActiveSelf());
            EXPECT_EQ(world.time.TimeScale(), 0);
            Tap(gm->pausePage.Get(), "Resume Button");
            EXPECT_FALSE(gm->pausePage->ActiveSelf());
            EXPECT_EQ(world.time.TimeScale(), 1);
            paused = true;
        }
    }
    ASSERT_TRUE(gm->levelCompletePage->ActiveSelf()) << "fingers did not bring the car to the finish";
    // A run that ended before the pause was due would have skipped that block, so the flag proves
    // that it ran.
    EXPECT_TRUE(paused);
    EXPECT_GE(mostFingers_, 2) << "gas and steering held at once";
    LiftThumbs(*hud);
    StepSeconds(1.5);
    Tap(gm->levelCompletePage.Get(), "Next Button");
    StepFrames(2);
    ASSERT_EQ(world.ActiveSceneName(), game::kMenuScene);
    // Coming back from a finished level opens the menu scene on the car page, not on the main menu
    // where the test began.
    EXPECT_EQ(Page(), "carselection");
}

TEST_F(TouchPlay, TwoFingersHoldTheGasAndTurnTheSteeringWheelAtOnce) {
    // SetUp has already loaded the menu with the other toolbar index. Changing it here still works
    // because the level, and the wheel with it, is not built until the scene load below.
    ControlSettings::Shared().selectedToolbarIndex = ControlSettings::kToolbarWheel;
    // The level page is skipped in this test, so the number it would have chosen is set by hand.
    game::LevelSelection::levelNumber = 1;
    world.LoadScene(game::GameContent::Get(testing_support::ContentDir()).SceneOf(1));
    StepFrames(3);
    game::GameManager* gm = game::GameManager::_instance();
    ASSERT_NE(gm, nullptr);
    StepUntil([&] { return gm->helpPopup->ActiveSelf(); }, 5);
    Tap(gm->helpPopup.Get(), "Got It Button");
    GameObject* pedals = nullptr;
    StepUntil([&] { return (pedals = world.Find("Touch Pedals")) && pedals->ActiveInHierarchy(); }, 20);
    ASSERT_TRUE(pedals && pedals->ActiveInHierarchy());
    GameObject* wheel = Named(*pedals, "Steering Wheel");
    ASSERT_NE(wheel, nullptr);
    auto* controls = pedals->GetComponent<engine::vehicle::OnScreenControls>();
    ASSERT_NE(controls, nullptr);

    const auto r = wheel->GetComponent<engine::ui::RectTransform>()->WindowRect();
    const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    // 0.4 of the width is 80 percent of the wheel's half width: a wheel 300 px wide is gripped 120
    // px from its centre, inside its 150 px edge.
    const float radius = r.width * 0.4f;
    Finger(1, Centre(*Named(*pedals, "Gas")), TouchPhase::Began);
    Finger(2, centre + Vec2(0, -radius), TouchPhase::Began);  // the top of the rim
    StepFrames(1);
    // A quarter turn clockwise, in steps, with the gas still held.
    for (int i = 1; i <= 9; ++i) {
        // The angle is measured clockwise from the top, with y growing downwards. Step 3 is 30
        // degrees, at (0.5, -0.87) times the radius, and step 9 is 90 degrees, at the far right.
        const float a = glm::radians(10.0f * i);
        Finger(2, centre + Vec2(std::sin(a), -std::cos(a)) * radius, TouchPhase::Moved);
        StepFrames(1);
    }
    EXPECT_TRUE(controls->gasPressed);
    EXPECT_GT(controls->wheelSteer, 0.8f) << "a quarter turn to the right steers hard right";
    auto* car = gm->myCar->GetComponent<engine::vehicle::CarController>();
    // Neither finger moves during this second, so the car speeds up purely from touches that are
    // still held.
    StepSeconds(1);
    EXPECT_GT(car->SpeedKmh(), 5) << "the held gas drives the car";
    // Lifted exactly where the last step left the finger, so the release adds no further turn.
    Finger(2, centre + Vec2(radius, 0), TouchPhase::Ended);
    StepFrames(2);
    EXPECT_EQ(controls->wheelSteer, 0) << "let go, the wheel springs back";
    EXPECT_TRUE(controls->gasPressed) << "lifting one finger leaves the other's pedal held";
    Finger(1, Centre(*Named(*pedals, "Gas")), TouchPhase::Ended);
    StepFrames(2);
    EXPECT_FALSE(controls->gasPressed);
}

}  // namespace
