// The steering assist with the real car physics on a raised straight deck, 10 m wide, with nothing
// beside it: a slow car left alone comes back to the middle and along the deck, a player's steering
// always wins, the help fades out with speed, it never steers toward a line with no deck under it,
// and with the switch off the car runs exactly as it always did.
#include "engine/vehicle/SteerAssist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ControlSettings.h"

namespace engine::vehicle {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kDeckTop = 10, kHalfWidth = 5;

struct Outcome {
    Vec3 position{0};
    float yaw = 0;  // degrees, positive right
    float kmh = 0;
    bool onDeck = false;
    float largestSteer = 0, smallestSteer = 0;  // of the inputs the car used
};

class SteerAssistTest : public ::testing::Test {
protected:
    ~SteerAssistTest() override { ControlSettings::Shared() = {}; }

    // A car at `x` across the deck, turned `yaw` degrees, moving at `kmh` along its nose, driven by
    // the player's controls for `seconds` with `held` keys down; `lineX`: where the assist's line runs.
    Outcome Drive(bool assist, float x, float yaw, float kmh, float seconds, std::initializer_list<Key> held = {},
                  float lineX = 0) {
        ControlSettings::Shared().steerAssist = assist;
        World world;  // a world of its own, so runs compare to the bit
        world.AddSystem<physics::PhysicsWorld>();
        GameObject* deck = world.CreateObject("Deck");
        deck->transform.SetPosition({0, kDeckTop - 0.5f, 100});
        deck->AddComponent<physics::BoxCollider>()->size = {2 * kHalfWidth, 1, 200};
        const CarTuning tuning;
        const Quat turn = glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0));
        GameObject* o =
            CarController::CreateCar(world, tuning, {x, kDeckTop + CarController::RideHeight(tuning), 20}, turn);
        auto* steer = o->AddComponent<SteerAssist>();
        steer->line.points = {{{lineX, kDeckTop, 0}, 40}, {{lineX, kDeckTop, 200}, 40}};
        CarController* car = o->GetComponent<CarController>();
        world.Step(kFrame);  // the body is made
        car->Body()->SetVelocity(turn * Vec3(0, 0, kmh / 3.6f));
        for (Key k : held) world.input.QueueKey(k, true);
        Outcome run;
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) {
            world.Step(kFrame);
            run.largestSteer = std::max(run.largestSteer, car->LastInput().steer);
            run.smallestSteer = std::min(run.smallestSteer, car->LastInput().steer);
        }
        for (Key k : held) world.input.QueueKey(k, false);
        world.Step(kFrame);
        run.position = car->Body()->Position();
        const Vec3 nose = car->Body()->Rotation() * Vec3(0, 0, 1);
        run.yaw = glm::degrees(std::atan2(nose.x, nose.z));
        run.kmh = car->SpeedKmh();
        run.onDeck = run.position.y > kDeckTop && std::fabs(run.position.x) < kHalfWidth;
        return run;
    }
};

struct PlaceCase {
    const char* name;
    float x, yaw, kmh;
    float seconds;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class SteerAssistPlaceTest : public SteerAssistTest, public ::testing::WithParamInterface<PlaceCase> {};

// Left alone, a slow car placed off the middle ends nearer it, on the deck and along it.
TEST_P(SteerAssistPlaceTest, ASlowCarLeftAloneComesBackToTheMiddle) {
    const PlaceCase& c = GetParam();
    const Outcome helped = Drive(true, c.x, c.yaw, c.kmh, c.seconds);
    EXPECT_TRUE(helped.onDeck) << helped.position.x << " " << helped.position.y;
    EXPECT_LT(std::fabs(helped.position.x), 0.5f * std::fabs(c.x));
    EXPECT_LT(std::fabs(helped.yaw), 4);
    EXPECT_GT(helped.position.z, 25) << "it drove on";
}

INSTANTIATE_TEST_SUITE_P(Places, SteerAssistPlaceTest,
                         ::testing::Values(PlaceCase{"right of the middle", 3, 0, 15, 6},
                                           PlaceCase{"left, nose toward the edge", -2.5f, -20, 15, 6},
                                           PlaceCase{"near the edge, faster", 3.5f, 10, 25, 6},
                                           PlaceCase{"slow, nose away from the middle", 3, 15, 10, 12}));

// The same car headed for the edge falls off without the help: the test above is of the assist.
TEST_F(SteerAssistTest, WithoutTheAssistTheCarHeadedForTheEdgeLeavesTheDeck) {
    const Outcome alone = Drive(false, -2.5f, -20, 15, 6);
    EXPECT_FALSE(alone.onDeck);
    EXPECT_EQ(alone.largestSteer, 0);
    EXPECT_EQ(alone.smallestSteer, 0);
}

// The player's steering is used as it is: the run is the run without the assist, to the bit.
TEST_F(SteerAssistTest, APlayersSteeringWins) {
    for (Key key : {Key::Right, Key::Left}) {
        const Outcome helped = Drive(true, 2, 0, 15, 1.5f, {key});
        const Outcome alone = Drive(false, 2, 0, 15, 1.5f, {key});
        EXPECT_EQ(helped.position, alone.position);
        EXPECT_EQ(helped.yaw, alone.yaw);
        EXPECT_EQ(key == Key::Right ? helped.smallestSteer : -helped.largestSteer, 0) << "never against the key";
    }
}

// Full help when slow, less on the way up, none from 50 km/h: the first step's steer at each speed.
TEST_F(SteerAssistTest, TheHelpFadesOutWithSpeed) {
    struct Case {
        float kmh, least, most;
    } cases[] = {{10, 0.3f, 1}, {45, 0.01f, 0.3f}, {55, 0, 0}, {90, 0, 0}};
    float full = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kmh);
        const Outcome run = Drive(true, 3, 0, c.kmh, 0.1f);
        EXPECT_GE(-run.smallestSteer, c.least) << "steers left, back to the middle";
        EXPECT_LE(-run.smallestSteer, c.most);
        EXPECT_EQ(run.largestSteer, 0);
        if (c.kmh == 10) full = -run.smallestSteer;
        if (c.kmh == 45) {
            EXPECT_LT(-run.smallestSteer, full);
        }
    }
}

// A line with no deck under it (beside the deck, over the drop) is never steered toward.
TEST_F(SteerAssistTest, NeverSteersTowardALineWithNoDeckUnderIt) {
    const Outcome run = Drive(true, 2, 0, 15, 2, {}, -12);
    EXPECT_EQ(run.largestSteer, 0);
    EXPECT_EQ(run.smallestSteer, 0);
    EXPECT_TRUE(run.onDeck);
}

}  // namespace
}  // namespace engine::vehicle
