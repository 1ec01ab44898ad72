// The player's options as a level meets them: the touch-wheel scheme builds a steering wheel that
// steers the car, rebound keys drive it, the comfort setting keeps the chase view from shaking, a
// toggled throttle is let go at every stop of the run and the steering assist keeps a slow car on the deck.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PreferenceStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ControlSettings.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/OnScreenControls.h"
#include "game/level/GameManager.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/SteeringWheel.h"
#include "game/frontend/PlayerOptions.h"
#include "game/state/RunReport.h"
#include "support/WorldFixture.h"
#include "support/ContentDir.h"

namespace {

using engine::GameObject;
using engine::vehicle::ControlSettings;
using game::ControlScheme;
using game::PlayerOptions;

// Searches depth first: a child's own name is compared before anything below it, so the first
// match in child order wins. The root itself is not compared. Null means that no descendant
// carries the name, which is how the tests show that a control was not built.
GameObject* FindUnder(GameObject& root, const std::string& name) {
    for (engine::Transform* child : root.transform.Children()) {
        if (child->gameObject().Name() == name) return &child->gameObject();
        if (GameObject* found = FindUnder(child->gameObject(), name)) return found;
    }
    return nullptr;
}

class PlayerOptionsInLevel : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        game::GameSystemsOptions systems;
        systems.audioDevice = false;
        game::AddGameSystems(world, systems);
        game::RunReport::Clear();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::store::PreferenceStore::SetCurrent(nullptr);
        ControlSettings::Shared() = ControlSettings{};
        engine::tween::TweenSystem::SetReducedMotion(false);
    }
    // As the program starts: stored options applied, then level 2 from the command line.
    void StartLevel(int level = 2) {
        PlayerOptions::ApplyControls();
        if (!registered_) {
            game::GameSetup setup;
            setup.level = level;  // level 1 waits on its help popup
            setup.car = 0;
            setup.contentDir = testing_support::ContentDir();
            game::RegisterScenes(world, setup);
            registered_ = true;
        }
        ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));
        StepFrames(1);
        ASSERT_NE(world.ActiveSceneName().find("InGame"), std::string::npos);
        StepSeconds(0.2);
        ASSERT_NE(game::GameManager::_instance(), nullptr);
    }
    game::GameManager& gm() const { return *game::GameManager::_instance(); }
    bool registered_ = false;
};

TEST_F(PlayerOptionsInLevel, TheWheelSchemeSteersTheCarWithTheOnScreenWheel) {
    PlayerOptions::SetScheme(ControlScheme::TouchWheel);
    StartLevel();
    GameObject* wheelObject = FindUnder(*gm().GameUi, "Steering Wheel");
    ASSERT_NE(wheelObject, nullptr);
    EXPECT_EQ(FindUnder(*gm().GameUi, "Left"), nullptr) << "a wheel instead of the steering buttons";
    EXPECT_NE(FindUnder(*gm().GameUi, "Gas"), nullptr);
    auto* wheel = wheelObject->GetComponent<game::SteeringWheel>();
    ASSERT_NE(wheel, nullptr);

    // The controls are switched on by hand instead of waiting for the level to show them. Rebuild
    // then lays out the interface at once, so the rectangle read next is the wheel's real place.
    gm().controlls->SetActive(true);
    world.GetSystem<engine::ui::UiSystem>()->Rebuild();
    const auto& r = wheelObject->GetComponent<engine::ui::RectTransform>()->WindowRect();
    const engine::Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
    // Grab the top of the rim and pull it round a quarter turn to the right: full right.
    wheel->OnPointerDown({.position = c + engine::Vec2(0, -80)});
    // Window y grows downwards, so (0, -80) was the top of the rim. This point is 80 * sin 45 =
    // 56.6 to the right and 56.6 up, an eighth of a turn clockwise. With the stop at 90 degrees,
    // 45 / 90 gives a steer of 0.5.
    wheel->OnDrag({.position = c + engine::Vec2(56.6f, -56.6f)});
    EXPECT_NEAR(wheel->Turn(), 45, 0.5f);
    auto* car = gm().myCar->GetComponent<engine::vehicle::CarController>();
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR(car->Controls().Read(world).steer, 0.5f, 0.01f);
    wheel->OnDrag({.position = c + engine::Vec2(80, 0)});
    EXPECT_NEAR(car->Controls().Read(world).steer, 1, 0.01f);
    wheel->OnDrag({.position = c + engine::Vec2(0, 80)});  // past the stop: stays at full
    EXPECT_NEAR(wheel->Turn(), 90, 0.01f);
    wheel->OnPointerUp({});
    // No frame is stepped after the release, so the steer has to drop to exactly 0 at once instead
    // of easing back.
    EXPECT_EQ(car->Controls().Read(world).steer, 0);
    // The grip shows the turn: back on top when let go.
    GameObject* grip = FindUnder(*wheelObject, "Grip");
    ASSERT_NE(grip, nullptr);
    EXPECT_NEAR(grip->transform.LocalPosition().x, 0, 1e-3f);
}

TEST_F(PlayerOptionsInLevel, TheButtonSchemeKeepsTheSteeringButtons) {
    PlayerOptions::SetScheme(ControlScheme::TouchButtons);
    StartLevel();
    EXPECT_NE(FindUnder(*gm().GameUi, "Left"), nullptr);
    EXPECT_EQ(FindUnder(*gm().GameUi, "Steering Wheel"), nullptr);
}

TEST_F(PlayerOptionsInLevel, ReboundKeysDriveTheCar) {
    PlayerOptions::SetBinding(engine::vehicle::DriveAction::Accelerate, 0, engine::Key::I);
    StartLevel();
    auto* car = gm().myCar->GetComponent<engine::vehicle::CarController>();
    world.input.QueueKey(engine::Key::I, true);
    // The key event is only queued, so a frame has to pass before the car's controls can read it.
    StepFrames(1);
    EXPECT_EQ(car->Controls().Read(world).throttle, 1);
    world.input.QueueKey(engine::Key::I, false);
    world.input.QueueKey(engine::Key::W, true);
    StepFrames(1);
    EXPECT_EQ(car->Controls().Read(world).throttle, 0);
}

// Toggled pedals in a real level: one tap of the throttle key drives the car on, and the latch is
// let go at a crash (then the retry), a reset, the pause, a fall and the finish, so the car never drives
// off on its own when it takes input again.
TEST_F(PlayerOptionsInLevel, AToggledThrottleIsLetGoAtEveryStopOfTheRun) {
    enum class Stop { Crash, Reset, Pause, Fall, Finish };
    struct Case {
        const char* name;
        Stop stop;
    };
    const Case cases[] = {{"crash", Stop::Crash},
                          {"reset", Stop::Reset},
                          {"pause", Stop::Pause},
                          {"fall", Stop::Fall},
                          {"finish", Stop::Finish}};
    PlayerOptions::SetPedalToggle(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel();
        auto* car = gm().myCar->GetComponent<engine::vehicle::CarController>();
        ASSERT_NE(car, nullptr);
        for (int i = 0; i < 60 * 20 && !car->controllable; ++i) StepFrames(1);
        ASSERT_TRUE(car->controllable) << "no GO within 20 s";
        if (c.stop == Stop::Crash) {
            // A solid fail block across the deck, 12 m ahead of the start.
            GameObject* block = world.CreateObject("Block");
            block->SetTag("Fail");
            block->transform.SetPosition(car->transform().Position() + engine::Vec3(0, 0.5f, 12));
            block->AddComponent<engine::physics::BoxCollider>()->size = {10, 2, 1};
        }
        world.input.QueueKeyTap(engine::Key::Up);
        StepSeconds(1.5);
        EXPECT_EQ(car->Controls().LatchedPedal(), 1);
        EXPECT_GT(car->SpeedKmh(), 10) << "one tap drives the car on";
        switch (c.stop) {
            case Stop::Crash:
                StepSeconds(2);
                ASSERT_TRUE(gm().retryPage->ActiveSelf()) << "the car crashed into the block";
                EXPECT_EQ(car->Controls().LatchedPedal(), 0);
                gm().CarReset();  // the retry prompt's button
                break;
            case Stop::Reset: gm().CarReset(); break;
            case Stop::Pause:
                gm().PauseClicked();
                StepFrames(2);
                EXPECT_EQ(car->Controls().LatchedPedal(), 0);
                gm().ResumeClicked();
                break;
            case Stop::Fall:
                // Into the fail volume under the deck.
                car->transform().SetPosition(car->transform().Position() + engine::Vec3(0, -8.5f, 0));
                StepFrames(3);
                EXPECT_TRUE(gm().isLevelFail);
                break;
            case Stop::Finish:
                car->transform().SetPosition({0, 10.6f, 250});
                StepSeconds(0.5);
                EXPECT_TRUE(gm().isLevelComplete);
                break;
        }
        StepFrames(1);
        EXPECT_EQ(car->Controls().LatchedPedal(), 0);
        const float kmh = car->SpeedKmh();
        StepSeconds(1);
        EXPECT_EQ(car->LastInput().throttle, 0) << "nothing drives on";
        EXPECT_LE(car->SpeedKmh(), kmh + 0.5f);
    }
}

// Toggled touch pedals: a tap of GAS drives the car on with the finger lifted and the pedal keeps its
// pressed look; a tap of BRAKE takes over; a second tap of BRAKE lets go, even one within a frame.
TEST_F(PlayerOptionsInLevel, ATapOfATouchPedalLatchesItAndShowsIt) {
    PlayerOptions::SetScheme(ControlScheme::TouchButtons);
    PlayerOptions::SetPedalToggle(true);
    StartLevel();
    auto* car = gm().myCar->GetComponent<engine::vehicle::CarController>();
    ASSERT_NE(car, nullptr);
    for (int i = 0; i < 60 * 20 && !car->controllable; ++i) StepFrames(1);
    ASSERT_TRUE(car->controllable) << "no GO within 20 s";
    auto button = [&](const char* name) {
        GameObject* o = FindUnder(*gm().GameUi, name);
        return o ? o->GetComponent<engine::ui::Button>() : nullptr;
    };
    engine::ui::Button* gas = button("Gas");
    engine::ui::Button* brake = button("Brake");
    ASSERT_TRUE(gas && brake);
    const engine::Vec4 normal = gas->CurrentTint();
    // A finger on the pedal for `frames` frames; 0: down and up within one frame, as a mouse click.
    auto tap = [&](engine::ui::Button& b, int frames = 3) {
        world.GetSystem<engine::ui::UiSystem>()->Rebuild();
        const auto& r = b.gameObject().GetComponent<engine::ui::RectTransform>()->WindowRect();
        const engine::Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
        world.input.QueueTouch(1, c, engine::TouchPhase::Began);
        if (frames > 0) StepFrames(frames);
        world.input.QueueTouch(1, c, engine::TouchPhase::Ended);
        StepFrames(2);
    };
    tap(*gas);
    StepSeconds(1.5);
    EXPECT_EQ(car->LastInput().throttle, 1);
    EXPECT_GT(car->SpeedKmh(), 10);
    EXPECT_EQ(gas->CurrentTint(), gas->colors.pressed) << "the latched pedal looks pressed";
    EXPECT_NE(gas->CurrentTint(), normal);
    tap(*brake);
    EXPECT_EQ(car->LastInput().throttle, -1);
    EXPECT_EQ(gas->CurrentTint(), normal);
    EXPECT_EQ(brake->CurrentTint(), brake->colors.pressed);
    tap(*brake, 0);
    EXPECT_EQ(car->LastInput().throttle, 0) << "a tap within one frame counts too";
    EXPECT_NE(brake->CurrentTint(), brake->colors.pressed);
    tap(*gas, 0);
    EXPECT_EQ(car->LastInput().throttle, 1);
}

// The key hint under the speedometer says what the driving assists change.
TEST_F(PlayerOptionsInLevel, TheKeyHintFollowsTheDrivingAssists) {
    struct Case {
        bool autoThrottle, toggle;
        const char* hint;
    } cases[] = {
        {false, false, "W/Up to drive, S/Down to reverse, A/Left and D/Right to steer, Space for the handbrake"},
        {true, false, "The car drives itself: A/Left and D/Right to steer, S/Down to brake, Space for the handbrake"},
        {false, true, "Tap W/Up to drive and again to stop, tap S/Down to reverse, A/Left and D/Right to steer"},
        {true, true, "The car drives itself: A/Left and D/Right to steer, S/Down to brake, Space for the handbrake"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        PlayerOptions::SetAutoThrottle(c.autoThrottle);
        PlayerOptions::SetPedalToggle(c.toggle);
        StartLevel();
        GameObject* hint = FindUnder(*gm().GameUi, "Hint");
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->GetComponent<engine::ui::Text>()->GetText(), c.hint);
    }
}

// Level 1's help popup and the hint under the speedometer say what the pedals do with the player's
// options; the popup chooses its words when it opens, so an option changed meanwhile shows too.
TEST_F(PlayerOptionsInLevel, TheHelpPopupAndThePadHintFollowTheDrivingAssists) {
    const char* kKeys =
        "Drive with the keys shown at the bottom of the screen. Collect the stars, keep on the track and reach the "
        "finish!";
    const char* kKeysAuto =
        "The car drives itself: steer and brake with the keys shown at the bottom of the screen. Collect the stars, "
        "keep on the track and reach the finish!";
    const char* kTapGas =
        "Tap GAS to drive and tap it again to stop, and steer with the wheel or the arrows. Collect the stars, keep on "
        "the track and reach the finish!";
    const char* kPad = "Right trigger to drive, left stick to steer, X for the handbrake";
    const char* kPadAuto = "The car drives itself: left stick to steer, left trigger to brake, X for the handbrake";
    struct Case {
        ControlScheme scheme;
        bool autoThrottle, toggle;
        const char *help, *hint;  // hint: nullptr for the keyboard's own (tested above), "" for none
    } cases[] = {
        {ControlScheme::TouchWheel, false, true, kTapGas, ""},
        {ControlScheme::TouchButtons, true, false,
         "The car drives itself: steer with the wheel or the arrows and hold BRAKE to slow down. Collect the stars, "
         "keep on the track and reach the finish!",
         ""},
        {ControlScheme::TouchButtons, true, true,
         "The car drives itself: steer with the wheel or the arrows, tap BRAKE to brake and tap it again to drive "
         "on. Collect the stars, keep on the track and reach the finish!",
         ""},
        {ControlScheme::Keyboard, false, true, kKeys, nullptr},
        {ControlScheme::Keyboard, true, false, kKeysAuto, nullptr},
        {ControlScheme::Gamepad, false, true, kKeys, kPad},  // the triggers stay held pedals
        {ControlScheme::Gamepad, true, false, kKeysAuto, kPadAuto},
        {ControlScheme::TouchButtons, false, false,
         "Hold GAS to drive and steer with the wheel or the arrows. Collect the stars, keep on the track and reach "
         "the finish!",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help);
        PlayerOptions::SetScheme(c.scheme);
        PlayerOptions::SetAutoThrottle(c.autoThrottle);
        PlayerOptions::SetPedalToggle(c.toggle);
        StartLevel(1);
        ASSERT_TRUE(gm().helpPopup && gm().helpPopup->ActiveSelf()) << "level 1 opens on its help popup";
        GameObject* help = FindUnder(*gm().helpPopup, "Help Text");
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->GetComponent<engine::ui::Text>()->GetText(), c.help);
        GameObject* hint = FindUnder(*gm().GameUi, "Hint");
        ASSERT_NE(hint, nullptr);
        if (c.hint) {
            EXPECT_EQ(hint->GetComponent<engine::ui::Text>()->GetText(), c.hint);
        }
    }

    // The pedals switched to toggling while the level runs (the last case held them): the popup
    // opened again says so.
    gm().HideHelpPopup();
    PlayerOptions::SetPedalToggle(true);
    gm().ShowHelpPopup();
    EXPECT_EQ(FindUnder(*gm().helpPopup, "Help Text")->GetComponent<engine::ui::Text>()->GetText(), kTapGas);
}

// The steering assist in a real level, on the straight deck after level 2's start: a slow car put
// 3 m right of the middle and left alone comes back to the middle on the deck with the option on, and
// rolls on as it was put with the option off (the default).
TEST_F(PlayerOptionsInLevel, TheSteeringAssistBringsASlowCarBackToTheMiddleOfTheDeck) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "assist on" : "assist off");
        PlayerOptions::SetSteerAssist(on);
        StartLevel();
        auto* car = gm().myCar->GetComponent<engine::vehicle::CarController>();
        ASSERT_NE(car, nullptr);
        for (int i = 0; i < 60 * 20 && !car->controllable; ++i) StepFrames(1);
        ASSERT_TRUE(car->controllable) << "no GO within 20 s";
        car->ResetTo(car->transform().Position() + engine::Vec3(3, 0, 0), car->transform().Rotation());
        car->Body()->SetVelocity(car->transform().Forward() * (15 / 3.6f));
        StepSeconds(6);
        const engine::Vec3 at = car->transform().Position();
        EXPECT_GT(at.y, 10) << "on the deck";
        EXPECT_GT(at.z, 20) << "it rolled on";
        if (on) {
            EXPECT_LT(std::fabs(at.x), 1);
        } else {
            EXPECT_NEAR(at.x, 3, 0.2f);
        }
    }
}

TEST_F(PlayerOptionsInLevel, TheComfortSettingKeepsTheChaseViewSteady) {
    struct Case {
        bool shake;
        bool reducedMotion;
        float scale;
    };
    for (const Case c : {Case{true, false, 1}, Case{false, false, 0}, Case{true, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.shake << " reduced motion " << c.reducedMotion);
        PlayerOptions::SetCameraShake(c.shake);
        PlayerOptions::SetReducedMotion(c.reducedMotion);
        StartLevel();
        ASSERT_TRUE(gm().rccCam.IsValid());
        EXPECT_EQ(gm().rccCam->shakeScale, c.scale);
        gm().rccCam->Shake(0.3f, 0.5f);
        EXPECT_EQ(gm().rccCam->ShakeAmplitude() > 0, c.scale > 0);
    }
}

}  // namespace
