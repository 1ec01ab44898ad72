#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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
    ~ControlsTest() override { ControlSettings::Shared() = {}; }
    void Press(Key k) {
        world.input.QueueKey(k, true);
        world.Step(kFrame);
    }

    World world;
    PlayerControls controls;
};

struct KeyCase {
    const char* name;
    Key key;
    CarInput expected;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyboardTest : public ControlsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyboardTest, KeyMapsToInput) {
    Press(GetParam().key);
    const CarInput in = controls.Read(world);
    EXPECT_EQ(in.throttle, GetParam().expected.throttle);
    EXPECT_EQ(in.steer, GetParam().expected.steer);
    EXPECT_EQ(in.handbrake, GetParam().expected.handbrake);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardTest,
    ::testing::Values(KeyCase{"Up", Key::Up, {1, 0, 0, 0}}, KeyCase{"W", Key::W, {1, 0, 0, 0}},
                      KeyCase{"Down", Key::Down, {-1, 0, 0, 0}}, KeyCase{"S", Key::S, {-1, 0, 0, 0}},
                      KeyCase{"Left", Key::Left, {0, -1, 0, 0}}, KeyCase{"A", Key::A, {0, -1, 0, 0}},
                      KeyCase{"Right", Key::Right, {0, 1, 0, 0}}, KeyCase{"D", Key::D, {0, 1, 0, 0}},
                      KeyCase{"Space", Key::Space, {0, 0, 0, 1}}, KeyCase{"Q", Key::Q, {0, 0, 0, 0}}));

TEST_F(ControlsTest, TouchControlsCountOnlyInMobileMode) {
    GameObject* ui = world.CreateObject("Controls");
    auto* touch = ui->AddComponent<OnScreenControls>();
    touch->SetGas(true);
    touch->SetRight(true);
    EXPECT_EQ(controls.Read(world).throttle, 0) << "keyboard mode ignores the touch buttons";
    ControlSettings::Shared().controlType = ControlSettings::kMobile;
    CarInput in = controls.Read(world);
    EXPECT_EQ(in.throttle, 1);
    EXPECT_EQ(in.steer, 1);
    touch->SetBrake(true);
    EXPECT_EQ(controls.Read(world).throttle, 0) << "gas and brake together cancel";
    ui->SetActive(false);  // controls hidden: everything let go
    EXPECT_FALSE(touch->gasPressed);
    EXPECT_EQ(controls.Read(world).throttle, 0);
    ui->SetActive(true);
    EXPECT_EQ(controls.Read(world).throttle, 0) << "nothing held after showing them again";
}

TEST_F(ControlsTest, KeyboardStillWorksInMobileMode) {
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

TEST_F(ControlsTest, GamepadModeWithoutAPadIsKeyboardOnly) {
    ControlSettings::Shared().controlType = ControlSettings::kGamepad;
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
    CarController* car = CarController::CreateCar(world, tuning, {0, CarController::RideHeight(tuning), 0})
                             ->GetComponent<CarController>();
    Press(Key::Up);
    for (int i = 0; i < 120; ++i) world.Step(kFrame);
    EXPECT_GT(car->ForwardSpeed(), 5.0f);
    EXPECT_EQ(car->LastInput().throttle, 1);
}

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
    ASSERT_EQ(line.points.size(), GetParam().points);
    if (!line.points.empty()) {
        EXPECT_FLOAT_EQ(line.points[0].speedKmh, GetParam().firstSpeed);
    }
}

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
    EXPECT_FLOAT_EQ(line.Length(), 5.0f);
    line.points.pop_back();
    EXPECT_TRUE(line.Empty());
}

}  // namespace
}  // namespace engine::vehicle

namespace engine::vehicle {
namespace {

TEST(CarTuningParse, ReadsFieldsAndKeepsDefaultsForBadOnes) {
    const CarTuning t = ParseCarTuning(nlohmann::json::parse(
        R"({"mass": 900, "topSpeedKmh": 160, "centreOfMass": [0, -0.5, 0.1], "drive": "rear",
            "frictionSlip": "grippy", "chassisSize": [1, 2], "spoiler": true})"));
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
