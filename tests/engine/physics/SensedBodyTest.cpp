// Bodies only triggers sense (Rigidbody::sensedOnly): a bird passing through its waypoints' volumes,
// never in the way of the car.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics {
namespace {

// Frames(n) advances n of these sixtieths of a second, so 30 frames are half a second and 120 are
// two seconds.
constexpr double kFrame = 1.0 / 60.0;

// Keeps both kinds of enter callback in one list, in arrival order. The prefix lets a test tell a
// sensed entry from a solid contact, and an empty list proves that neither happened.
class Heard : public Component {
public:
    std::vector<std::string> seen;

protected:
    void OnTriggerEnter(const Contact& c) override { seen.push_back("trigger:" + c.other->Name()); }
    void OnCollisionEnter(const Contact& c) override { seen.push_back("collision:" + c.other->Name()); }
};

class SensedBodyTest : public ::testing::Test {
protected:
    SensedBodyTest() : physics(world.AddSystem<PhysicsWorld>()) {}

    GameObject* Box(const std::string& name, Vec3 at, Vec3 size, bool trigger = false) {
        GameObject* o = world.CreateObject(name);
        o->transform.SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }
    // The bird's own box is not flagged as a trigger; only sensedOnly on its rigidbody sets it
    // apart from an ordinary solid body.
    GameObject* Bird(Vec3 at) {
        GameObject* o = Box("Bird", at, Vec3(0.8f));
        o->AddComponent<Rigidbody>()->sensedOnly = true;
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }

    // Must stay declared before physics: members are built in declaration order, and the reference
    // is bound to a system that this world creates.
    World world;
    PhysicsWorld& physics;
};

TEST_F(SensedBodyTest, ATriggerSensesItOncePerEntry) {
    GameObject* waypoint = Box("Waypoint", {5, 0, 0}, Vec3(2), true);
    auto* volume = waypoint->AddComponent<Heard>();
    GameObject* bird = Bird({0, 0, 0});
    auto* heard = bird->AddComponent<Heard>();
    // Moved by the game through the volume, out, and back in.
    const float path[] = {1, 2, 3, 4, 4.5f, 5, 5.5f, 6, 8, 10, 12, 8, 6, 5};
    // With sizes as full widths, the volume spans x 4 to 6 and the bird reaches 0.4 to each side,
    // so they overlap between 3.6 and 6.4. The path enters at 4, is out at 8, and enters again on
    // the way back at 6: two entries.
    for (float x : path) {
        bird->transform.SetPosition({x, 0, 0});
        // Several stops lie inside the volume and each lasts two frames, so reporting every frame
        // of overlap instead of each entry would give far more than two names.
        Frames(2);
    }
    EXPECT_EQ(heard->seen, (std::vector<std::string>{"trigger:Waypoint", "trigger:Waypoint"}));
    EXPECT_EQ(volume->seen, (std::vector<std::string>{"trigger:Bird", "trigger:Bird"}));
}

TEST_F(SensedBodyTest, ItNeverPushesOrStopsADynamicBody) {
    // No gravity and no ground: whatever changes the car's velocity is the birds.
    physics.SetGravity(Vec3(0));
    GameObject* car = Box("Car", {0, 0.5f, 0}, Vec3(1));
    auto* body = car->AddComponent<Rigidbody>();
    body->mass = 800;
    auto* carHeard = car->AddComponent<Heard>();
    body->SetVelocity({10, 0, 0});
    // A bird parked in the car's way, and one flying across its path as it passes.
    Bird({3, 0.5f, 0});
    GameObject* across = Bird({6, 0.5f, -5});
    for (int i = 0; i < 30; ++i) {
        across->transform.SetPosition({6, 0.5f, -5 + 0.4f * static_cast<float>(i)});
        Frames(1);
    }
    // Thirty frames at 10 units per second cover 5 units, if nothing slows the car. The parked
    // bird at x 3 lies within that stretch.
    EXPECT_NEAR(car->transform.Position().x, 5.0f, 0.05f) << "the car went on through where the birds were";
    // Comparing the whole vector also catches a push sideways or upwards, which the check on x
    // would miss.
    EXPECT_NEAR(glm::length(body->Velocity() - Vec3(10, 0, 0)), 0, 1e-3f);
    EXPECT_NEAR(glm::length(body->AngularVelocity()), 0, 1e-3f);
    EXPECT_TRUE(carHeard->seen.empty());
}

TEST_F(SensedBodyTest, RaysPassThroughIt) {
    // The ground's top is at y 0 and the bird hovers at 3, so a ray going down from 10 meets the
    // bird first unless it skips it.
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Bird({0, 3, 0});
    Frames(1);
    RayHit hit;
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit));
    EXPECT_EQ(hit.object->Name(), "Ground");
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit, true));
    EXPECT_EQ(hit.object->Name(), "Bird") << "a ray that asks for triggers still sees it";
}

TEST_F(SensedBodyTest, ItStaysWhereTheGamePutsItWithoutGravity) {
    GameObject* bird = Bird({0, 20, 0});
    Frames(120);
    // Exact equality, so even a slight drift over the two seconds fails. Gravity is left at the
    // world's default here, unlike in the car test.
    EXPECT_EQ(bird->transform.Position(), Vec3(0, 20, 0));
}

}  // namespace
}  // namespace engine::physics
