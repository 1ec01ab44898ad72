#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarTuning.h"
#include "engine/vehicle/ControlSettings.h"
#include "engine/vehicle/DrivingLine.h"
#include "engine/vehicle/OnScreenControls.h"
#include "engine/vehicle/PlayerControls.h"

namespace engine::vehicle {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class ControlsTest : public ::testing::Test {
protected:
    // The shared settings outlive the fixture, so they go back to their defaults after each test;
    // a test that chose mobile mode would otherwise change the ones that run after it.
    ~ControlsTest() override { ControlSettings::Shared() = {}; }
    // The key is only queued here, and the step makes it count as down. No release is queued, so
    // it stays held for the rest of the test.
    void Press(Key k) {
        world.input.QueueKey(k, true);
        world.Step(kFrame);
    }

    World world;
    // Read directly by most input tests, so the key mapping is checked without a car or physics.
    PlayerControls controls;
};

struct KeyCase {
    const char* name;
    Key key;
    CarInput expected;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyboardTest : public ControlsTest, public ::testing::WithParamInterface<KeyCase> {};

// Throttle, steer and handbrake are compared in every case, so a key that also moved a second
// control would fail. The brake field is not compared: Down and S are expected as throttle -1.
TEST_P(KeyboardTest, KeyMapsToInput) {
    Press(GetParam().key);
    const CarInput in = controls.Read(world);
    EXPECT_EQ(in.throttle, GetParam().expected.throttle);
    EXPECT_EQ(in.steer, GetParam().expected.steer);
    EXPECT_EQ(in.handbrake, GetParam().expected.handbrake);
}

// Q stands for a key without a function and must leave all compared values at zero.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardTest,
    ::testing::Values(KeyCase{"Up", Key::Up, {1, 0, 0, 0}}, KeyCase{"W", Key::W, {1, 0, 0, 0}},
                      KeyCase{"Down", Key::Down, {-1, 0, 0, 0}}, KeyCase{"S", Key::S, {-1, 0, 0, 0}},
                      KeyCase{"Left", Key::Left, {0, -1, 0, 0}}, KeyCase{"A", Key::A, {0, -1, 0, 0}},
                      KeyCase{"Right", Key::Right, {0, 1, 0, 0}}, KeyCase{"D", Key::D, {0, 1, 0, 0}},
                      KeyCase{"Space", Key::Space, {0, 0, 0, 1}}, KeyCase{"Q", Key::Q, {0, 0, 0, 0}}));

TEST_F(ControlsTest, TouchControlsCountOnlyInMobileMode) {
    GameObject* ui = world.CreateObject("Controls");
    // Nothing connects this component to `controls`; Read is handed only the world and has to get
    // to the buttons from there.
    auto* touch = ui->AddComponent<OnScreenControls>();
    touch->SetGas(true);
    touch->SetRight(true);
    EXPECT_EQ(controls.Read(world).throttle, 0) << "keyboard mode ignores the touch buttons";
    // The buttons set earlier are still held, so changing the mode alone makes the same state
    // count.
    ControlSettings::Shared().controlType = ControlSettings::kMobile;
    CarInput in = controls.Read(world);
    EXPECT_EQ(in.throttle, 1);
    EXPECT_EQ(in.steer, 1);
    touch->SetBrake(true);
    // Gas is still down when the brake is added: +1 and -1 give 0, and neither button wins.
    EXPECT_EQ(controls.Read(world).throttle, 0) << "gas and brake together cancel";
    ui->SetActive(false);  // controls hidden: everything let go
    // Hiding clears the held flags themselves instead of merely skipping them, which is why
    // showing the controls again does not bring the gas back.
    EXPECT_FALSE(touch->gasPressed);
    EXPECT_EQ(controls.Read(world).throttle, 0);
    ui->SetActive(true);
    EXPECT_EQ(controls.Read(world).throttle, 0) << "nothing held after showing them again";
}

TEST_F(ControlsTest, KeyboardStillWorksInMobileMode) {
    // Mobile mode adds touch to the keys and does not replace them. This world has no on-screen
    // controls at all, and Read has to cope with that too.
    ControlSettings::Shared().controlType = ControlSettings::kMobile;
    Press(Key::Up);
    EXPECT_EQ(controls.Read(world).throttle, 1);
}

// Automatic throttle: with no key held the car is driven on; steering keys steer, and the brake (or
// reverse) key still brakes while held. Off, nothing held is nothing driven.
TEST_F(ControlsTest, AutomaticThrottleDrivesOnAndBrakingStillWorks) {
    ControlSettings settings;
    EXPECT_EQ(controls.Read(world, settings).throttle, 0);
    settings.autoThrottle = true;
    EXPECT_EQ(controls.Read(world, settings).throttle, 1);
    Press(Key::Left);
    CarInput in = controls.Read(world, settings);
    EXPECT_EQ(in.throttle, 1);
    EXPECT_EQ(in.steer, -1);
    Press(Key::Down);
    EXPECT_EQ(controls.Read(world, settings).throttle, -1);
    world.input.QueueKey(Key::Down, false);
    world.Step(kFrame);
    EXPECT_EQ(controls.Read(world, settings).throttle, 1);
}

// Toggled pedals, step by step: what is pressed or let go (keys or the touch pedals), then the
// throttle read. A press latches its pedal, the next press of it or a press of the other pedal ends
// that; a pedal held when toggling comes on latches only at its next press; the release (a crash, a
// reset, the pause) lets go and a pedal still held must be pressed again.
struct ToggleStep {
    enum Act { KeyDown, KeyUp, Tap, TouchGas, TouchBrake, TouchOff, Release, ToggleOn } act;
    Key key = Key::Unknown;
    float throttle = 0;
};

struct ToggleCase {
    const char* name;
    bool autoThrottle;
    std::vector<ToggleStep> steps;
};
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }

class PedalToggleTest : public ControlsTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(PedalToggleTest, PressesLatchAndRelease) {
    using S = ToggleStep;
    ControlSettings settings;
    settings.controlType = ControlSettings::kMobile;
    settings.autoThrottle = GetParam().autoThrottle;
    // Toggling is on from the start unless the case turns it on on the way.
    settings.pedalToggle = std::none_of(GetParam().steps.begin(), GetParam().steps.end(),
                                        [](const ToggleStep& s) { return s.act == S::ToggleOn; });
    auto* touch = world.CreateObject("Controls")->AddComponent<OnScreenControls>();
    int n = 0;
    for (const ToggleStep& step : GetParam().steps) {
        switch (step.act) {
            case S::KeyDown: world.input.QueueKey(step.key, true); break;
            case S::KeyUp: world.input.QueueKey(step.key, false); break;
            case S::Tap: world.input.QueueKeyTap(step.key); break;
            case S::TouchGas: touch->SetGas(true); break;
            case S::TouchBrake: touch->SetBrake(true); break;
            case S::TouchOff: touch->ReleaseAll(); break;
            case S::Release: controls.ReleasePedals(); break;
            case S::ToggleOn: settings.pedalToggle = true; break;
        }
        world.Step(kFrame);
        // Read twice, as two physics steps in one frame do: a held key is one press, not two.
        controls.Read(world, settings);
        EXPECT_EQ(controls.Read(world, settings).throttle, step.throttle) << "step " << n;
        ++n;
    }
}

using S = ToggleStep;
INSTANTIATE_TEST_SUITE_P(
    Steps, PedalToggleTest,
    ::testing::Values(
        ToggleCase{"a tap drives on, the next stops",
                   false,
                   {{S::KeyDown, Key::Up, 1}, {S::KeyUp, Key::Up, 1}, {S::KeyDown, Key::W, 0}, {S::KeyUp, Key::W, 0}}},
        ToggleCase{"a tap within one frame counts",
                   false,
                   {{S::Tap, Key::Up, 1}, {S::KeyUp, Key::Up, 1}, {S::Tap, Key::W, 0}}},
        ToggleCase{"the other pedal takes over",
                   false,
                   {{S::KeyDown, Key::Up, 1},
                    {S::KeyUp, Key::Up, 1},
                    {S::KeyDown, Key::Down, -1},
                    {S::KeyUp, Key::Down, -1},
                    {S::KeyDown, Key::Down, 0}}},
        ToggleCase{"touch pedals and keys are the same pedals",
                   false,
                   {{S::TouchGas, Key::Unknown, 1},
                    {S::TouchOff, Key::Unknown, 1},
                    {S::KeyDown, Key::Up, 0},
                    {S::KeyUp, Key::Up, 0},
                    {S::TouchBrake, Key::Unknown, -1},
                    {S::TouchOff, Key::Unknown, -1}}},
        ToggleCase{"released, a held pedal must be pressed again",
                   false,
                   {{S::KeyDown, Key::Up, 1},
                    {S::Release, Key::Unknown, 0},
                    {S::KeyUp, Key::Up, 0},
                    {S::KeyDown, Key::Up, 1}}},
        ToggleCase{"held before toggling, it latches at its next press",
                   false,
                   {{S::KeyDown, Key::Up, 1},
                    {S::ToggleOn, Key::Unknown, 0},
                    {S::KeyUp, Key::Up, 0},
                    {S::KeyDown, Key::Up, 1}}},
        ToggleCase{"with automatic throttle a tap of the brake holds it until the next tap",
                   true,
                   {{S::KeyUp, Key::Down, 1},
                    {S::KeyDown, Key::Down, -1},
                    {S::KeyUp, Key::Down, -1},
                    {S::KeyDown, Key::Down, 1},
                    {S::KeyUp, Key::Down, 1},
                    {S::KeyDown, Key::S, -1},
                    {S::Release, Key::Unknown, 1}}}));

// Hold (toggling off): a pedal let go is a pedal off, whatever was pressed before.
TEST_F(ControlsTest, HeldPedalsDriveOnlyWhileHeld) {
    ControlSettings settings;
    Press(Key::Up);
    EXPECT_EQ(controls.Read(world, settings).throttle, 1);
    world.input.QueueKey(Key::Up, false);
    world.Step(kFrame);
    EXPECT_EQ(controls.Read(world, settings).throttle, 0);
    EXPECT_EQ(controls.LatchedPedal(), 0);
    settings.pedalToggle = true;  // nothing pressed in hold mode is latched later
    EXPECT_EQ(controls.Read(world, settings).throttle, 0);
}

// With the real car: one tap keeps it accelerating, a second lets it coast down.
TEST_F(ControlsTest, OneTapOfTheToggledThrottleKeepsTheCarGoingAndASecondStopsIt) {
    ControlSettings::Shared().pedalToggle = true;
    world.AddSystem<physics::PhysicsWorld>();
    GameObject* ground = world.CreateObject("Ground");
    ground->transform.SetPosition({0, -0.5f, 400});
    ground->AddComponent<physics::BoxCollider>()->size = {100, 1, 1000};
    CarTuning tuning;
    CarController* car = CarController::CreateCar(world, tuning, {0, CarController::RideHeight(tuning), 0})
                             ->GetComponent<CarController>();
    auto tap = [&] {
        Press(Key::Up);
        world.input.QueueKey(Key::Up, false);
        world.Step(kFrame);
    };
    auto seconds = [&](double s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) world.Step(kFrame);
    };
    tap();
    seconds(1);
    const float after1 = car->ForwardSpeed();
    seconds(1);
    EXPECT_GT(after1, 3);
    EXPECT_GT(car->ForwardSpeed(), after1 + 3) << "still accelerating with no key held";
    EXPECT_EQ(car->LastInput().throttle, 1);
    tap();
    const float atSecondTap = car->ForwardSpeed();
    seconds(1);
    EXPECT_EQ(car->LastInput().throttle, 0);
    EXPECT_LT(car->ForwardSpeed(), atSecondTap) << "the second tap lets go of the throttle";
    tap();
    car->controllable = false;  // the countdown or a result page
    world.Step(kFrame);
    EXPECT_EQ(car->Controls().LatchedPedal(), 0);
    car->controllable = true;
    seconds(1);
    EXPECT_EQ(car->LastInput().throttle, 0) << "nothing drives on once the car takes input again";
    tap();
    seconds(0.5);
    car->ResetTo({0, CarController::RideHeight(tuning), 0}, engine::Quat(1, 0, 0, 0));
    seconds(1);
    EXPECT_EQ(car->Controls().LatchedPedal(), 0);
    EXPECT_LT(car->SpeedKmh(), 0.5f) << "put back on the start, it stays there";
}

TEST_F(ControlsTest, GamepadModeWithoutAPadIsKeyboardOnly) {
    ControlSettings::Shared().controlType = ControlSettings::kGamepad;
    // Read once before any key is down, so the mode by itself is shown to produce no throttle.
    EXPECT_EQ(controls.Read(world).throttle, 0);
    Press(Key::Right);
    EXPECT_EQ(controls.Read(world).steer, 1);
}

TEST_F(ControlsTest, PlayerDrivesTheCarWithTheKeyboard) {
    world.AddSystem<physics::PhysicsWorld>();
    GameObject* ground = world.CreateObject("Ground");
    ground->transform.SetPosition({0, -0.5f, 0});
    ground->AddComponent<physics::BoxCollider>()->size = {100, 1, 100};
    CarTuning tuning;
    // No input provider is set, unlike in the car tests, so the car has to pick up the player's
    // keyboard by itself.
    CarController* car = CarController::CreateCar(world, tuning, {0, CarController::RideHeight(tuning), 0})
                             ->GetComponent<CarController>();
    Press(Key::Up);
    // With the frame inside Press this makes 121 frames, about two seconds, and the key is down
    // throughout; LastInput therefore still shows full throttle at the end.
    for (int i = 0; i < 120; ++i) world.Step(kFrame);
    EXPECT_GT(car->ForwardSpeed(), 5.0f);
    EXPECT_EQ(car->LastInput().throttle, 1);
}

// A point count of 0 stands for an empty list as well as for refused data, and firstSpeed is then
// not looked at.
struct LineCase {
    const char* name;
    const char* json;
    size_t points;
    float firstSpeed;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class DrivingLineParseTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(DrivingLineParseTest, Parses) {
    const DrivingLine line = ParseDrivingLine(nlohmann::json::parse(GetParam().json));
    // Has to be an ASSERT: with a wrong count the test must end here, before points[0] is used.
    ASSERT_EQ(line.points.size(), GetParam().points);
    if (!line.points.empty()) {
        EXPECT_FLOAT_EQ(line.points[0].speedKmh, GetParam().firstSpeed);
    }
}

// Malformed data must give an empty line and not an exception. A missing speed becomes 60, but a
// negative one is refused, and a number written as text is not converted.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrivingLineParseTest,
    ::testing::Values(LineCase{"two points", R"([{"x":0,"y":10,"z":5,"speed":70},{"x":1,"y":10,"z":50,"speed":40}])", 2,
                               70},
                      LineCase{"default speed", R"([{"x":0,"y":10,"z":5},{"x":1,"y":10,"z":50}])", 2, 60},
                      LineCase{"empty", R"([])", 0, 0}, LineCase{"not an array", R"({"x":1})", 0, 0},
                      LineCase{"no z", R"([{"x":0,"y":10}])", 0, 0},
                      LineCase{"text, not a number", R"([{"x":"0","y":10,"z":1}])", 0, 0},
                      LineCase{"negative speed", R"([{"x":0,"y":0,"z":0,"speed":-5}])", 0, 0},
                      LineCase{"numbers, not points", R"([1, 2])", 0, 0}));

TEST(DrivingLine, LengthAndEmptiness) {
    DrivingLine line = ParseDrivingLine(nlohmann::json::parse(R"([{"x":0,"y":0,"z":0},{"x":3,"y":0,"z":4}])"));
    EXPECT_FALSE(line.Empty());
    // The points are 3 apart in x and 4 in z, so the distance is sqrt(9 + 16) = 5.
    EXPECT_FLOAT_EQ(line.Length(), 5.0f);
    line.points.pop_back();
    // One point is left and the line still counts as empty: it takes two points to have something
    // to follow.
    EXPECT_TRUE(line.Empty());
}

}  // namespace
}  // namespace engine::vehicle

namespace engine::vehicle {
namespace {

TEST(CarTuningParse, ReadsFieldsAndKeepsDefaultsForBadOnes) {
    // Good and bad fields are mixed in one object to show that a bad one costs only itself. The
    // unknown key "spoiler" is passed over here, whereas the strict reader refuses unknown keys.
    const CarTuning t = ParseCarTuning(nlohmann::json::parse(
        R"({"mass": 900, "topSpeedKmh": 160, "centreOfMass": [0, -0.5, 0.1], "drive": "rear",
            "frictionSlip": "grippy", "chassisSize": [1, 2], "spoiler": true})"));
    // Comparing with a default-built tuning, not with written-out numbers, keeps the test valid
    // when the defaults change.
    const CarTuning d;
    EXPECT_EQ(t.mass, 900);
    EXPECT_EQ(t.topSpeedKmh, 160);
    EXPECT_EQ(t.centreOfMass, Vec3(0, -0.5f, 0.1f));
    EXPECT_EQ(t.drive, DriveType::Rear);
    EXPECT_EQ(t.frictionSlip, d.frictionSlip) << "wrong type: default kept";
    EXPECT_EQ(t.chassisSize, d.chassisSize) << "two numbers are not a vector";
    EXPECT_EQ(t.engineForce, d.engineForce) << "absent: default";
}

TEST(CarTuningParse, ImpossibleValuesGiveTheBase) {
    CarTuning base;
    // An unusual value, so the results below can be traced to the caller's base. It has to come
    // back both for an impossible mass and for JSON that is not an object.
    base.mass = 1234;
    EXPECT_EQ(ParseCarTuning(nlohmann::json::parse(R"({"mass": -1})"), base).mass, 1234);
    EXPECT_EQ(ParseCarTuning(nlohmann::json::parse(R"([1, 2])"), base).mass, 1234);
}

// The strict reading refuses an entry at its first mistake and names the key, so a catalogue can
// refuse that car rather than drive it on half its tuning.
TEST(CarTuningParse, StrictRefusesTheFirstMistakeAndNamesIt) {
    struct Case {
        const char* json;
        const char* key;  // nullptr: accepted
    } cases[] = {
        {R"({"mass": 900, "drive": "front"})", nullptr},
        {R"({"mass": 900, "frictoinSlip": 3})", "frictoinSlip"},
        {R"({"frictionSlip": "grippy"})", "frictionSlip"},
        {R"({"chassisSize": [1, 2]})", "chassisSize"},
        {R"({"drive": "sideways"})", "drive"},
        {R"({"mass": -1})", ""},
        {R"([1, 2])", ""},
        {R"({"mass": 1e38})", "mass"},
        {R"({"chassisSize": [-1.8, 0.6, 4]})", "chassisSize"},
        {R"({"wheelRadius": 1e30})", "wheelRadius"},
        {R"({"maxSteerAngle": 720})", "maxSteerAngle"},
        {R"({"engineForce": -5})", "engineForce"},
    };
    for (const Case& c : cases) {
        std::string key = "unset", what;
        const auto t = ParseCarTuningStrict(nlohmann::json::parse(c.json), {}, &key, &what);
        if (!c.key) {
            ASSERT_TRUE(t.has_value()) << c.json;
            EXPECT_EQ(t->mass, 900);
            EXPECT_EQ(t->drive, DriveType::Front);
        } else {
            EXPECT_FALSE(t.has_value()) << c.json;
            EXPECT_EQ(key, c.key) << c.json;
            EXPECT_FALSE(what.empty()) << c.json;
        }
    }
}

}  // namespace
}  // namespace engine::vehicle
