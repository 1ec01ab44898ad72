/*
 * Drives simulated cars on flat ground and checks their speed, steering, braking, resets, freezing
 * and collisions. CarTest holds the world, its physics system and one driver; a test places a car
 * with Car(), writes the input to be held, and lets Seconds() step the world before it reads the
 * car back. The cars are given a pointer to that driver, so an input written mid-test applies from
 * then on and stays until it is overwritten. The slow-motion and determinism tests use
 * DriveAtScale instead, which builds a separate world for each run so that final positions can be
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"

namespace engine::vehicle {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A driver that holds one input.
struct HeldInput : CarInputProvider {
    // The braced inputs in the tests fill throttle, steer, brake and handbrake in that order, so
    // {0, 0, 0, 1} is the handbrake alone.
    CarInput in;
    CarInput ProvideInput(const CarController&) override { return in; }
};

class CarTest : public ::testing::Test {
protected:
    CarTest() : physics(world.AddSystem<physics::PhysicsWorld>()) {
        GameObject* ground = world.CreateObject("Ground");
        // The box is 1 m high and centred at -0.5, which puts its top at y = 0. Along z it runs
        // from -100 to 1900, room enough for 30 s at 180 km/h, which is at most 1500 m.
        ground->transform.SetPosition({0, -0.5f, 900});
        ground->AddComponent<physics::BoxCollider>()->size = {400, 1, 2000};
    }
    // The height in `at` is the clearance under the wheels: RideHeight is added on top, so y = 0
    // starts the car standing on the ground instead of dropping or sinking in.
    CarController* Car(const CarTuning& tuning = {}, Vec3 at = {0, 0, 0}) {
        GameObject* o = CarController::CreateCar(world, tuning, at + Vec3(0, CarController::RideHeight(tuning), 0));
        CarController* car = o->GetComponent<CarController>();
        car->SetInputProvider(&driver);
        return car;
    }
    void Seconds(double s) {
        // Rounding keeps the frame count exact where the division falls just short of a whole
        // number; truncation could then lose a frame. 0.1 s gives 6 frames, 1.5 s gives 90.
        for (int i = 0, n = static_cast<int>(std::lround(s / kFrame)); i < n; ++i) world.Step(kFrame);
    }

    // Must stay declared before `physics`, since members are initialised in declaration order and
    // the reference is obtained from this world.
    World world;
    // Shares its name with the namespace. Lookup before :: skips variables, so physics::Rigidbody
    // inside a test still names the type.
    physics::PhysicsWorld& physics;
    HeldInput driver;
};

TEST_F(CarTest, StandsOnItsWheelsAtRest) {
    CarController* car = Car();
    // Taken before the first step, so it is the height RideHeight predicted; after two seconds on
    // the springs the car may differ from it by 3 cm at most.
    const float startY = car->transform().Position().y;
    Seconds(2);
    EXPECT_EQ(car->WheelsOnGround(), 4);
    EXPECT_NEAR(car->transform().Position().y, startY, 0.03f) << "ride height matches the springs";
    EXPECT_LT(car->SpeedKmh(), 0.2f);
    EXPECT_NEAR(car->transform().Up().y, 1.0f, 1e-3f);
}

struct TopSpeedCase {
    float topSpeedKmh;
    float engineForce;
};
void PrintTo(const TopSpeedCase& c, std::ostream* os) { *os << c.topSpeedKmh << " km/h, " << c.engineForce << " N"; }

// CarTest is already a ::testing::Test, so only the parameter interface is added.
class CarTopSpeedTest : public CarTest, public ::testing::WithParamInterface<TopSpeedCase> {};

TEST_P(CarTopSpeedTest, FullThrottleOnFlatGroundReachesAboutTopSpeed) {
    CarTuning tuning;
    tuning.topSpeedKmh = GetParam().topSpeedKmh;
    tuning.engineForce = GetParam().engineForce;
    CarController* car = Car(tuning);
    driver.in.throttle = 1;
    Seconds(3);
    const float early = car->SpeedKmh();
    EXPECT_GT(early, 30.0f) << "accelerates";
    // Makes 30 s in all, for the car to settle near its limit.
    Seconds(27);
    EXPECT_GT(car->SpeedKmh(), early);
    // The band is wider below than above: for 80 km/h this line allows 75.2 to 84.8, and the next
    // one cuts the upper end to 81.
    EXPECT_NEAR(car->SpeedKmh(), tuning.topSpeedKmh, 0.06f * tuning.topSpeedKmh);
    EXPECT_LE(car->SpeedKmh(), tuning.topSpeedKmh + 1.0f) << "never beyond the top speed";
    EXPECT_NEAR(car->transform().Position().x, 0.0f, 0.5f) << "straight ahead";
    EXPECT_GT(car->ForwardSpeed(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cars, CarTopSpeedTest,
                         ::testing::Values(TopSpeedCase{80, 4000}, TopSpeedCase{140, 5200}, TopSpeedCase{180, 7000}));

TEST_F(CarTest, SteeringTurnsTowardsTheSideAsked) {
    for (float side : {1.0f, -1.0f}) {
        CarController* car = Car({}, {side * 50, 0, 0});
        // Replaces the whole input, which also clears the steering left over from the previous
        // side.
        driver.in = {0.6f, 0, 0, 0};
        Seconds(2);
        driver.in.steer = side;
        Seconds(1.5);
        const Vec3 p = car->transform().Position();
        // Multiplying by the side turns both directions into a positive distance: a car that
        // started at -50 and ended at -55 gives (-5) * (-1) = 5.
        EXPECT_GT((p.x - side * 50) * side, 2.0f) << "side " << side;
        // Heading turned towards the side, by less than a half turn.
        const float yaw = car->transform().EulerAngles().y;
        // Yaw is read as 0 to 360 degrees, so 40 degrees to the left appears as 320. Both ranges
        // ask for a turn of more than 20 and less than 180 degrees.
        EXPECT_TRUE(side > 0 ? yaw > 20 && yaw < 180 : yaw > 180 && yaw < 340) << "yaw " << yaw;
        EXPECT_EQ(car->WheelsOnGround(), 4) << "no tipping in a full-lock turn";
        // Takes this car out of the world before the next side is tried.
        world.Destroy(&car->gameObject());
    }
}

TEST_F(CarTest, SteeringLimitShrinksWithSpeed) {
    CarController* car = Car();
    const float atRest = car->MaxSteerAngle();
    EXPECT_FLOAT_EQ(atRest, car->tuning.maxSteerAngle);
    driver.in.throttle = 1;
    Seconds(8);
    // The limit is asked for again at speed with no steering input, so it depends on how fast the
    // car goes and not on the wheel's position.
    EXPECT_LT(car->MaxSteerAngle(), 0.8f * atRest);
}

TEST_F(CarTest, BrakeStopsAndReverseBacksUp) {
    CarController* car = Car();
    driver.in.throttle = 1;
    Seconds(4);
    // Without real speed first, the braking check below would pass for a car that never moved.
    ASSERT_GT(car->SpeedKmh(), 50.0f);
    driver.in = {0, 0, 1, 0};
    Seconds(3);
    EXPECT_LT(car->SpeedKmh(), 1.0f);
    // Throttle backwards: brakes first (already stopped), then reverses up to the reverse speed.
    driver.in = {-1, 0, 0, 0};
    Seconds(8);
    EXPECT_LT(car->ForwardSpeed(), -2.0f);
    EXPECT_LE(car->SpeedKmh(), car->tuning.reverseSpeedKmh + 1.0f);
}

TEST_F(CarTest, HandbrakeSlowsTheCar) {
    CarController* car = Car();
    driver.in.throttle = 1;
    Seconds(4);
    const float before = car->SpeedKmh();
    // Assigning the whole input also lets go of the throttle, so the engine does not work against
    // the handbrake.
    driver.in = {0, 0, 0, 1};
    Seconds(1.5);
    EXPECT_LT(car->SpeedKmh(), before - 10.0f);
}

TEST_F(CarTest, WheelsSpinWhenRollingAndSteerWhenSteering) {
    CarController* car = Car();
    for (int i = 0; i < CarController::kWheelCount; ++i) {
        ASSERT_NE(car->Wheel(i), nullptr);
        EXPECT_EQ(car->Wheel(i)->Name(), CarController::kWheelNames[i]);
        // The wheels hang directly under the car, so the local rotations compared below are
        // relative to the body and leave out the car's own turning.
        EXPECT_EQ(car->Wheel(i)->transform.Parent(), &car->transform());
    }
    driver.in = {1, 0, 0, 0};
    Seconds(0.5);
    const Quat before = car->Wheel(2)->transform.LocalRotation();
    Seconds(0.1);
    EXPECT_GT(std::fabs(glm::dot(before, car->Wheel(2)->transform.LocalRotation())), 0.0f);
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // below 0.9999 means more than about 1.6 degrees of turn. The absolute value is needed because
    // q and -q are the same rotation.
    EXPECT_LT(std::fabs(glm::dot(before, car->Wheel(2)->transform.LocalRotation())), 0.9999f) << "rear wheel spins";
    driver.in = {0, 1, 0, 0};
    Seconds(0.5);
    // Rolling turns a wheel about its own axle and leaves that axis where it was, so a z part can
    // only come from steering. 0.2 corresponds to about 11.5 degrees.
    const Vec3 frontAxle = car->Wheel(0)->transform.LocalRotation() * math::kRight;
    const Vec3 rearAxle = car->Wheel(2)->transform.LocalRotation() * math::kRight;
    EXPECT_GT(std::fabs(frontAxle.z), 0.2f) << "front wheel turned";
    EXPECT_LT(std::fabs(rearAxle.z), 1e-3f) << "rear wheels never steer";
    EXPECT_GT(car->SteerAngle(), 5.0f);
}

TEST_F(CarTest, ResetToStandsStillAtThePose) {
    CarController* car = Car();
    driver.in = {1, 0.5f, 0, 0};
    Seconds(3);
    // The input is let go before the reset; otherwise the held throttle would drive the car off
    // during the second that follows.
    driver.in = {};
    const Vec3 start{10, CarController::RideHeight(car->tuning), 20};
    const Quat facing = math::FromEuler({0, 90, 0});
    car->ResetTo(start, facing);
    // Checked before any step runs, so the reset itself has to clear both velocities.
    EXPECT_EQ(car->Body()->Velocity(), Vec3(0));
    EXPECT_EQ(car->Body()->AngularVelocity(), Vec3(0));
    Seconds(1);
    EXPECT_NEAR(glm::distance(car->transform().Position(), start), 0.0f, 0.05f);
    EXPECT_LT(car->SpeedKmh(), 0.5f);
    // A yaw of 90 degrees turns forward from +z to +x; 0.999 allows a deviation of about 2.5
    // degrees.
    EXPECT_GT(glm::dot(car->transform().Forward(), Vec3(1, 0, 0)), 0.999f);
}

TEST_F(CarTest, KinematicCarStaysPutAndDrivesAgainWhenReleased) {
    CarController* car = Car({}, {0, 3, 0});  // starts 3 m up
    physics::Rigidbody* rb = car->Body();
    rb->SetKinematic(true);
    // Held through both phases, so the frozen car ignores it and the released one drives without a
    // new input.
    driver.in.throttle = 1;
    const Vec3 frozen = car->transform().Position();
    Seconds(2);
    // Exact equality is meant: a kinematic car must not drift at all, even 3 m up with nothing
    // under it.
    EXPECT_EQ(car->transform().Position(), frozen) << "no gravity, no engine";
    rb->SetKinematic(false);
    Seconds(3);
    EXPECT_EQ(car->WheelsOnGround(), 4) << "fell and landed on its wheels";
    EXPECT_GT(car->transform().Position().z, frozen.z + 5.0f) << "drives again";
}

TEST_F(CarTest, NotControllableIgnoresInput) {
    CarController* car = Car();
    car->controllable = false;
    driver.in.throttle = 1;
    Seconds(2);
    EXPECT_LT(car->SpeedKmh(), 0.5f);
    // The throttle has been down all along, so the flag alone makes the difference between the two
    // halves.
    car->controllable = true;
    Seconds(2);
    EXPECT_GT(car->SpeedKmh(), 10.0f);
}

TEST_F(CarTest, TimeScaleZeroFreezesTheCar) {
    CarController* car = Car();
    driver.in.throttle = 1;
    Seconds(2);
    world.SetTimeScale(0);
    const Vec3 at = car->transform().Position();
    // These frames still call Step, but at scale 0 no game time passes, and the position must
    // match to the last bit.
    Seconds(3);
    EXPECT_EQ(car->transform().Position(), at);
    world.SetTimeScale(1);
    Seconds(0.5);
    EXPECT_GT(car->transform().Position().z, at.z + 1.0f);
}

// The car's final pose after `frames` frames at `scale`, full throttle and a little steer.
Vec3 DriveAtScale(float scale, int frames) {
    // A fresh world for each call keeps runs from sharing state, which the bit-for-bit comparisons
    // depend on.
    World world;
    world.AddSystem<physics::PhysicsWorld>();
    GameObject* ground = world.CreateObject("Ground");
    ground->transform.SetPosition({0, -0.5f, 0});
    ground->AddComponent<physics::BoxCollider>()->size = {400, 1, 400};
    CarTuning tuning;
    CarController* car = CarController::CreateCar(world, tuning, {0, CarController::RideHeight(tuning), 0})
                             ->GetComponent<CarController>();
    HeldInput driver;
    driver.in = {1, 0.2f, 0, 0};
    car->SetInputProvider(&driver);
    world.SetTimeScale(scale);
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
    return car->Body()->Position();
}

TEST(CarTimeScale, SlowMotionRunsTheSamePhysicsSlower) {
    // 0.3 of the speed: 200 frames at 0.3 are 60 frames of game time, the same 50 physics steps.
    const Vec3 slow = DriveAtScale(0.3f, 200);
    // One second of game time both ways. The slow run adds 0.005 s per frame, so a 0.02 s physics
    // step falls due every fourth frame; results match only because the step length does not
    // follow the frame length.
    const Vec3 normal = DriveAtScale(1.0f, 60);
    EXPECT_EQ(slow, normal) << "the same steps give the same car, bit for bit";
    const Vec3 sameFrames = DriveAtScale(1.0f, 200);
    EXPECT_GT(glm::length(sameFrames), 2.0f * glm::length(slow)) << "in the same real time it got less far";
}

TEST(CarDeterminism, TwoRunsWithTheSameInputsEndBitIdentical) {
    const Vec3 a = DriveAtScale(1.0f, 400);
    const Vec3 b = DriveAtScale(1.0f, 400);
    // Comparing each axis separately lets a failure show which one diverged.
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

TEST_F(CarTest, NoTunnellingThroughThinPiecesAtSpeed) {
    // A 0.5 m wall hit at 200 km/h: more than its thickness per physics step.
    GameObject* wall = world.CreateObject("Wall");
    wall->transform.SetPosition({0, 1.5f, 40});
    wall->AddComponent<physics::BoxCollider>()->size = {10, 3, 0.5f};
    CarController* car = Car();
    // 200 km/h is about 55.6 m/s, or 1.1 m per 0.02 s step. The wall 40 m ahead is reached in
    // about 0.7 s, well within the 1.5 s run.
    car->Body()->SetVelocity({0, 0, 200 / 3.6f});
    Seconds(1.5);
    EXPECT_LT(car->transform().Position().z, 40.0f) << "stopped by the wall, not through it";

    // A 0.5 m deck hit from above at 90 m/s: 1.8 m per step, more than deck and chassis together.
    GameObject* deck = world.CreateObject("Deck");
    // The deck's top is at 20.25, and the ground continues below it, so a car that fell through
    // would end up far under the 20 m checked.
    deck->transform.SetPosition({100, 20, 0});
    deck->AddComponent<physics::BoxCollider>()->size = {10, 0.5f, 10};
    CarController* faller = Car({}, {100, 60.3f, 0});
    faller->Body()->SetVelocity({0, -90, 0});
    Seconds(2);
    EXPECT_GT(faller->transform().Position().y, 20.0f) << "on the deck, not through it";
}

TEST_F(CarTest, DestroyingTheCarMidRunIsClean) {
    CarController* car = Car();
    driver.in.throttle = 1;
    Seconds(1);
    world.Destroy(&car->gameObject());
    Seconds(1);
    // The ground has a collider but no Rigidbody, and still counts as one body. The steps after
    // Destroy run the physics without the car.
    EXPECT_EQ(physics.BodyCount(), 1u) << "only the ground is left";
}

}  // namespace
}  // namespace engine::vehicle
