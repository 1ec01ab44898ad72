/*
 * Drives a car over the demo track in a bare world that has only physics added, stepping fixed
 * frames so that results do not depend on the real clock. A test first builds the track, which
 * sets the shared track, car and outcome, and only then calls Run, which reads them and stops at
 * the first ending. Checks on the jump and the camera watch each frame through Run's callback and
 * are judged afterwards. The determinism test makes its own worlds instead, and the decoration
 * tests look only at what the build creates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/CarController.h"
#include "game/scenes/DemoTrackLayout.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/scenes/RunOutcome.h"

using namespace engine;
using namespace engine::vehicle;
using namespace game;

namespace {

// Fixed step for every frame here; Run and DemoRun divide seconds by it to get a number of frames.
constexpr double kFrame = 1.0 / 60.0;

class DemoTrackTest : public ::testing::Test {
protected:
    DemoTrackTest() : physics(world.AddSystem<physics::PhysicsWorld>()) {}

    // Replaces the fixture's pointers with those of the new track. Tests that need other options
    // fill the same fields themselves.
    void Build(bool autopilot = true) {
        DemoTrackOptions options;
        options.autopilot = autopilot;
        track = BuildDemoTrackLayout(world, options);
        car = track.car->GetComponent<CarController>();
        outcome = track.car->GetComponent<RunOutcome>();
    }
    // Steps frames until the run ends or `seconds` of game time passed; calls `each` after every frame.
    template <class Fn>
    void Run(double seconds, Fn&& each) {
        // Counts frames, not the world's clock, so Run also ends while the time scale is 0. 45
        // seconds come to about 2700 frames.
        const int frames = static_cast<int>(seconds / kFrame);
        // The result is checked before each step, so once a run has ended, a further call to Run
        // does nothing.
        for (int i = 0; i < frames && outcome->Result() == RunOutcome::State::Running; ++i) {
            world.Step(kFrame);
            each();
        }
    }
    void Run(double seconds) {
        Run(seconds, [] {});
    }
    bool GroundBelowCar() {
        // The probe the game's car rules cast: from the car's origin, along its own down, 1 m long.
        return physics.Raycast(car->transform().Position(), -car->transform().Up(), 1.0f, nullptr, false,
                               &car->gameObject());
    }

    // Declared before physics, because members are built in this order and the constructor gets
    // the physics system from this world.
    World world;
    physics::PhysicsWorld& physics;
    DemoTrack track;
    CarController* car = nullptr;
    RunOutcome* outcome = nullptr;
};

TEST_F(DemoTrackTest, AutopilotFinishesTheTrackInBoundedGameTime) {
    Build();
    Run(45);
    EXPECT_TRUE(outcome->IsComplete()) << "ended as " << outcome->ResultName() << " at z "
                                       << car->transform().Position().z;
    // Over 255 m these limits mean an average between 8.5 m/s (about 31 km/h) at 30 s and about 32
    // m/s (115 km/h) at 8 s.
    EXPECT_LT(outcome->EndTime(), 30.0);
    EXPECT_GT(outcome->EndTime(), 8.0) << "a 255 m track with a jump cannot take less";
}

struct CarCase {
    const char* name;
    float mass, engineForce, topSpeedKmh, frictionSlip;
};
// GoogleTest finds this by its name and argument type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const CarCase& c, std::ostream* os) { *os << c.name; }

class DemoTrackCarsTest : public DemoTrackTest, public ::testing::WithParamInterface<CarCase> {};

// Does not use Build, since the tuning has to be in the options before the car is made.
TEST_P(DemoTrackCarsTest, AutopilotFinishesWithSlowAndFastCars) {
    DemoTrackOptions options;
    options.autopilot = true;
    options.tuning.mass = GetParam().mass;
    options.tuning.engineForce = GetParam().engineForce;
    options.tuning.topSpeedKmh = GetParam().topSpeedKmh;
    options.tuning.frictionSlip = GetParam().frictionSlip;
    track = BuildDemoTrackLayout(world, options);
    car = track.car->GetComponent<CarController>();
    outcome = track.car->GetComponent<RunOutcome>();
    Run(60);
    EXPECT_TRUE(outcome->IsComplete()) << GetParam().name << " ended as " << outcome->ResultName() << " at "
                                       << car->transform().Position().z;
}

// The names contain spaces, which test names may not, so the cases keep their default numbers and
// PrintTo gives the readable label.
INSTANTIATE_TEST_SUITE_P(Cars, DemoTrackCarsTest,
                         ::testing::Values(CarCase{"heavy and slow", 1500, 4200, 90, 2.2f},
                                           CarCase{"light and fast", 900, 7000, 200, 3.2f},
                                           CarCase{"slippery", 1100, 5200, 140, 1.4f}));

// The callback only gathers facts while the car drives; the checks come after the run, so a single
// odd frame does not flood the log.
TEST_F(DemoTrackTest, JumpsTheGapFromTheRampAndLandsOnTheFarSide) {
    Build();
    bool airOverGap = false, rayMissedInAir = false, rayHitOnDeck = false;
    // Negative means not landed yet; the landing code relies on this to record only the first
    // touchdown.
    float landedZ = -1;
    double landedAt = -1;
    int liftOffsAfterSettling = 0;
    bool wasGrounded = true;
    Run(12, [&] {
        const Vec3 p = car->transform().Position();
        const bool grounded = car->IsGrounded();
        if (!grounded && p.z > track.gapStartZ && p.z < track.gapEndZ) {
            airOverGap = true;
            // Stays true once a single airborne frame finds no ground within the probe's 1 m; the
            // other frames over the gap need not miss.
            rayMissedInAir |= !GroundBelowCar();
        }
        if (grounded && p.z < 60) rayHitOnDeck |= GroundBelowCar();
        // Waits for all four wheels, so a first touch by one axle does not count as the landing.
        if (airOverGap && landedZ < 0 && car->WheelsOnGround() == 4) {
            landedZ = p.z;
            landedAt = world.time.Now();
        }
        // Counts changes from grounded to airborne, leaving out the first 0.6 s as settling: after
        // a landing at 5.0 s, a hop at 5.4 s is ignored and one at 5.7 s counts.
        if (landedAt > 0 && world.time.Now() > landedAt + 0.6 && wasGrounded && !grounded) ++liftOffsAfterSettling;
        // Must come after the lift-off check, which needs the previous frame's value.
        wasGrounded = grounded;
    });
    EXPECT_TRUE(airOverGap) << "the ramp throws the car into the air over the gap";
    EXPECT_TRUE(rayMissedInAir);
    EXPECT_TRUE(rayHitOnDeck);
    EXPECT_GT(landedZ, track.gapEndZ) << "lands on the far side";
    EXPECT_EQ(liftOffsAfterSettling, 0) << "no bouncing once landed";
    // Twelve seconds may or may not reach the finish, so both states are accepted, but not a fail.
    EXPECT_TRUE(outcome->Result() == RunOutcome::State::Running || outcome->IsComplete());
    EXPECT_NEAR(car->transform().Position().y, track.deckHeight + CarController::RideHeight(car->tuning), 0.1f);
    // The y of the car's up axis is the cosine of its tilt, so 0.99 allows about 8 degrees.
    EXPECT_NEAR(car->transform().Up().y, 1.0f, 0.01f) << "upright after the landing";
}

// Full throttle with a touch of steering: off the side of the start deck.
struct OffTheEdge : CarInputProvider {
    CarInput ProvideInput(const CarController&) override { return {1, 0.25f, 0, 0}; }
};

TEST_F(DemoTrackTest, DrivingOffTheDeckEndsInTheFailVolume) {
    Build(false);
    OffTheEdge driver;
    car->SetInputProvider(&driver);
    Run(20);
    EXPECT_TRUE(outcome->IsFail());
    // Rules out a fail reported while the car is still up on the deck.
    EXPECT_LT(car->transform().Position().y, track.deckHeight - 2);
}

TEST_F(DemoTrackTest, FinishAfterFailStaysFail) {
    Build(false);
    car->ResetTo({4, 2, 258}, Quat(1, 0, 0, 0));  // inside the fail volume, below the finish
    Run(0.2);
    ASSERT_TRUE(outcome->IsFail());
    car->ResetTo({4, track.deckHeight + 1.2f, 258}, Quat(1, 0, 0, 0));  // now in the finish volume
    // Steps the world directly because Run would stop at once on a run that has already ended.
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    EXPECT_TRUE(outcome->IsFail());
}

TEST_F(DemoTrackTest, FollowCameraKeepsTheCarInViewAllTheWay) {
    Build();
    FollowCamera* cam = world.FindObjectOfType<FollowCamera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->Target(), track.car);
    // Each starts at the end that the first frame is bound to replace: 1 is the best possible aim,
    // and the distances start far too large and at zero.
    float worstAim = 1, minDist = 1e9f, maxDist = 0;
    int behind = 0, frames = 0;
    Run(45, [&] {
        const Vec3 camPos = cam->transform().Position();
        const Vec3 toCar = car->transform().Position() - camPos;
        // Both vectors have length 1, so this is the cosine of the angle between the view
        // direction and the car; the 0.9 limit is about 26 degrees.
        worstAim = std::min(worstAim, glm::dot(cam->transform().Forward(), glm::normalize(toCar)));
        minDist = std::min(minDist, glm::length(toCar));
        maxDist = std::max(maxDist, glm::length(toCar));
        // Adds 1 when the way from camera to car runs along the car's forward and the camera is
        // higher. Comparing with frames then demands it of every frame, not just on average.
        behind += glm::dot(toCar, car->transform().Forward()) > 0 && camPos.y > car->transform().Position().y;
        ++frames;
    });
    EXPECT_GT(worstAim, 0.9f) << "the car stays near the middle of the view, over the jump too";
    EXPECT_GT(minDist, 4.0f);
    EXPECT_LT(maxDist, 14.0f);
    EXPECT_EQ(behind, frames) << "always behind and above";
    EXPECT_NEAR(cam->transform().Right().y, 0.0f, 1e-4f) << "no roll";
}

TEST_F(DemoTrackTest, FollowCameraHoldsWhilePausedAndWhenDisabled) {
    Build();
    FollowCamera* cam = world.FindObjectOfType<FollowCamera>();
    Run(3);
    world.SetTimeScale(0);
    const Vec3 at = cam->transform().Position();
    // Still steps about 60 frames with game time stopped, so the camera gets its chance to drift;
    // the comparison is exact.
    Run(1);
    EXPECT_EQ(cam->transform().Position(), at);
    world.SetTimeScale(1);
    cam->SetEnabled(false);  // another camera takes over
    // The car drives on while the camera stays put, which opens the gap that the camera must close
    // once enabled again.
    Run(1);
    EXPECT_EQ(cam->transform().Position(), at);
    cam->SetEnabled(true);  // and hands back
    Run(0.5);
    EXPECT_GT(glm::distance(cam->transform().Position(), at), 5.0f);
}

TEST_F(DemoTrackTest, DisablingTheAutopilotHandsTheCarBackToThePlayer) {
    Build();
    auto* pilot = track.car->GetComponent<Autopilot>();
    EXPECT_EQ(car->InputProvider(), pilot);
    pilot->SetEnabled(false);
    // No frame is stepped in between, so disabling has to release the car at once.
    EXPECT_EQ(car->InputProvider(), nullptr);
    Run(2);
    EXPECT_LT(car->SpeedKmh(), 1.0f) << "nobody presses anything";
}

// Uses a new world for each call, so nothing carries over, and steps a fixed number of frames even
// if the run ends earlier. Returns position, rotation and velocity as ten floats.
std::vector<float> DemoRun(double seconds) {
    World world;
    world.AddSystem<physics::PhysicsWorld>();
    DemoTrackOptions options;
    options.autopilot = true;
    DemoTrack track = BuildDemoTrackLayout(world, options);
    for (int i = 0, n = static_cast<int>(seconds / kFrame); i < n; ++i) world.Step(kFrame);
    auto* rb = track.car->GetComponent<physics::Rigidbody>();
    const Vec3 p = rb->Position();
    const Quat q = rb->Rotation();
    const Vec3 v = rb->Velocity();
    return {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z};
}

TEST(DemoTrackDeterminism, TwoAutopilotRunsAreBitIdentical) {
    const std::vector<float> a = DemoRun(12);  // past the jump and the kink
    const std::vector<float> b = DemoRun(12);
    ASSERT_EQ(a.size(), b.size());
    // Exact equality on purpose: a tolerance would hide small differences that grow over a longer
    // run.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "value " << i;
}

TEST_F(DemoTrackTest, DecorateHookSeesEveryPiece) {
    DemoTrackOptions options;
    int decks = 0, wheels = 0, volumes = 0, ramps = 0;
    options.decorate = [&](GameObject&, TrackPiece kind, const Vec3& size) {
        // The camera is the one piece allowed to come without a size.
        EXPECT_TRUE(kind == TrackPiece::Camera || size.x > 0);
        decks += kind == TrackPiece::Deck || kind == TrackPiece::Bridge;
        wheels += kind == TrackPiece::Wheel;
        volumes += kind == TrackPiece::FinishVolume || kind == TrackPiece::FailVolume;
        ramps += kind == TrackPiece::Ramp;
    };
    options.pillars = 10;
    track = BuildDemoTrackLayout(world, options);
    EXPECT_EQ(decks, 5);
    EXPECT_EQ(ramps, 1);
    EXPECT_EQ(wheels, 4);
    EXPECT_EQ(volumes, 2);
    // Sixteen is what five decks and bridges, one ramp and the ten pillars add up to.
    EXPECT_EQ(track.pieces.size(), 16u);
    EXPECT_EQ(track.finish->Tag(), "Finish");
    EXPECT_EQ(track.fail->Tag(), "Fail");
    EXPECT_EQ(track.car->Tag(), "Player");
}

// Scene builders call the track from inside their own build, where nothing wakes until the scene is
// complete: the wheels must still be there to dress, and be the ones the car then drives.
TEST_F(DemoTrackTest, WheelsAreDressedInsideASceneBuildToo) {
    DemoTrackOptions options;
    std::vector<GameObject*> dressed;
    // Keeps the wheels in the order the hook reports them, which the loop below requires to be the
    // controller's own wheel order.
    options.decorate = [&](GameObject& o, TrackPiece kind, const Vec3&) {
        if (kind == TrackPiece::Wheel) dressed.push_back(&o);
    };
    world.Build([&] { track = BuildDemoTrackLayout(world, options); });
    ASSERT_EQ(dressed.size(), 4u);
    auto* controller = track.car->GetComponent<CarController>();
    for (int i = 0; i < CarController::kWheelCount; ++i) {
        EXPECT_EQ(controller->Wheel(i), dressed[static_cast<size_t>(i)]) << CarController::kWheelNames[i];
        EXPECT_EQ(dressed[static_cast<size_t>(i)]->transform.Parent(), &track.car->transform);
    }
}

}  // namespace
