/*
 * Drives the physics system through a game world and checks what game code can observe: poses,
 * contact events and ray hits. A test builds objects from colliders and bodies, steps the world in
 * frames, and reads transforms or the contacts noted by a probe. An object without a Rigidbody is
 * static, a kinematic one goes where its Transform is put, and a dynamic one is moved by the
 * simulation. Frames and physics steps are different units, because a step covers a fixed length
 * of game time, so several expectations leave room for a step more or less.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WedgeCollider.h"

namespace engine::physics {
namespace {

// Slightly shorter than the fixed step, so some frames run no step at all; the interpolation test
// depends on this.
constexpr double kFrame = 1.0 / 60.0;

// Records every contact its object hears, as "trigger:<other tag>" or "collision:<other tag>".
class ContactProbe : public Component {
public:
    std::vector<std::string> seen;

protected:
    void OnTriggerEnter(const Contact& c) override { seen.push_back("trigger:" + c.other->Tag()); }
    void OnCollisionEnter(const Contact& c) override { seen.push_back("collision:" + c.other->Tag()); }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : physics(world.AddSystem<PhysicsWorld>()) {}

    GameObject* Box(const std::string& name, Vec3 pos, Vec3 size, std::string tag = "Untagged") {
        GameObject* o = world.CreateObject(name);
        o->SetTag(std::move(tag));
        o->transform.SetPosition(pos);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }
    Rigidbody* Dynamic(GameObject* o, float mass = 1) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
    GameObject* Trigger(const std::string& name, Vec3 pos, Vec3 size, std::string tag) {
        GameObject* o = world.CreateObject(name);
        o->SetTag(std::move(tag));
        o->transform.SetPosition(pos);
        auto* c = o->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = true;
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // A kinematic 1 m box driven along x by its Transform, as the game would move it.
    GameObject* Mover(Vec3 pos) {
        GameObject* o = Box("Mover", pos, Vec3(1), "Player");
        Dynamic(o)->SetKinematic(true);
        return o;
    }

    // Declared before physics, which is bound to a system inside this world during construction;
    // members are initialised in this order.
    World world;
    PhysicsWorld& physics;
};

TEST_F(PhysicsTest, DynamicBoxFallsAndRestsOnStaticGround) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* box = Box("Crate", {0, 5, 0}, Vec3(1));
    Rigidbody* rb = Dynamic(box);
    // Half a second of free fall is 0.5 * 9.81 * 0.25 = 1.23 m, from 5 down to about 3.8.
    Frames(30);
    EXPECT_LT(box->transform.Position().y, 4.0f) << "gravity pulls the crate down";
    Frames(150);
    // The ground is 1 thick around y -0.5, so its top is at 0 and a resting unit box has its
    // centre at 0.5.
    EXPECT_NEAR(box->transform.Position().y, 0.5f, 0.05f);
    EXPECT_LT(glm::length(rb->Velocity()), 0.05f);
}

TEST_F(PhysicsTest, TriggerEnterFiresOncePerEntryForBothSides) {
    GameObject* finish = Trigger("Finish", {5, 0, 0}, {2, 4, 4}, "Finish");
    auto* volumeProbe = finish->AddComponent<ContactProbe>();
    GameObject* mover = Mover({0, 0, 0});
    auto* moverProbe = mover->AddComponent<ContactProbe>();

    // Moves in even parts, one world step each, ending on x at i == frames. The volume spans x 4
    // to 6 and the mover reaches 0.5 to each side, so contact begins at about 3.5 and ends past
    // 6.5.
    auto moveTo = [&](float x, int frames) {
        const float from = mover->transform.Position().x;
        for (int i = 1; i <= frames; ++i) {
            mover->transform.SetPosition({from + (x - from) * i / frames, 0, 0});
            world.Step(kFrame);
        }
    };
    moveTo(5, 30);  // into the volume, and staying there
    Frames(20);
    EXPECT_EQ(moverProbe->seen, std::vector<std::string>{"trigger:Finish"});
    EXPECT_EQ(volumeProbe->seen, std::vector<std::string>{"trigger:Player"});
    moveTo(12, 30);  // out
    moveTo(5, 30);   // in again: a new entry
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(moverProbe->seen, (std::vector<std::string>{"trigger:Finish", "trigger:Finish"}));
    EXPECT_EQ(volumeProbe->seen.size(), 2u);
}

TEST_F(PhysicsTest, FreezingABodyInsideAVolumeIsNoNewEntry) {
    // A car that parks inside a "Park" volume turns kinematic there, and is released later.
    Trigger("Park", {0, 0, 0}, Vec3(4), "Park");
    GameObject* car = Box("Car", {0, 0, 0}, Vec3(1), "Player");
    Rigidbody* rb = Dynamic(car);
    // Without gravity the car stays inside the volume, so a second event could only come from the
    // kinematic switches.
    physics.SetGravity(Vec3(0));
    auto* probe = car->AddComponent<ContactProbe>();
    Frames(3);
    ASSERT_EQ(probe->seen.size(), 1u);
    rb->SetKinematic(true);
    Frames(5);
    rb->SetKinematic(false);
    Frames(5);
    EXPECT_EQ(probe->seen.size(), 1u);
}

TEST_F(PhysicsTest, TriggerIsExactNotBoundingBox) {
    // A ramp-shaped trigger: its bounding box covers the high corner's air, the shape does not.
    GameObject* wedge = world.CreateObject("Wedge");
    wedge->SetTag("Star");
    auto* w = wedge->AddComponent<WedgeCollider>();
    // The box spans -2 to 2 on each axis and the slope rises from its low edge at z -2 to its high
    // edge at z 2, so its surface is y = z. The mover's nearest edge is first at y 0.7, z -0.7,
    // above the slope; its second centre, y 0.5 and z 1, is below it.
    w->size = {4, 4, 4};
    w->isTrigger = true;
    GameObject* mover = Mover({0, 1.2f, -1.2f});  // above the low end of the slope, inside the box
    auto* probe = mover->AddComponent<ContactProbe>();
    Frames(10);
    EXPECT_TRUE(probe->seen.empty());
    mover->transform.SetPosition({0, 0.5f, 1.0f});  // under the high end: inside the shape
    Frames(3);
    EXPECT_EQ(probe->seen, std::vector<std::string>{"trigger:Star"});
}

TEST_F(PhysicsTest, TriggerOnAChildFollowsTheBodyAndIgnoresIt) {
    GameObject* car = Mover({0, 0, 0});
    GameObject* sensor = world.CreateObject("Sensor", car);
    auto* box = sensor->AddComponent<BoxCollider>();
    box->size = Vec3(3);
    box->isTrigger = true;
    auto* sensorProbe = sensor->AddComponent<ContactProbe>();
    GameObject* target = Box("Target", {20, 0, 0}, Vec3(1), "GetDownVechicle");
    Dynamic(target)->SetKinematic(true);
    Frames(5);
    EXPECT_TRUE(sensorProbe->seen.empty()) << "its own car is not a contact";
    // The sensor reaches 1.5 from the car and the target starts at 19.5, so the contact begins
    // when the car passes 18, before it stops at 19.
    for (int i = 1; i <= 30; ++i) {
        car->transform.SetPosition({19.0f * i / 30, 0, 0});
        world.Step(kFrame);
    }
    EXPECT_EQ(sensorProbe->seen, std::vector<std::string>{"trigger:GetDownVechicle"});
}

TEST_F(PhysicsTest, SolidCollisionReportsTagToBothSides) {
    GameObject* ground = Box("Wall", {0, -0.5f, 0}, {20, 1, 20}, "Fail");
    auto* groundProbe = ground->AddComponent<ContactProbe>();
    GameObject* car = Box("Car", {0, 3, 0}, Vec3(1), "Player");
    Dynamic(car);
    auto* carProbe = car->AddComponent<ContactProbe>();
    Frames(120);  // falls, lands and rests: one entry only
    EXPECT_EQ(carProbe->seen, std::vector<std::string>{"collision:Fail"});
    EXPECT_EQ(groundProbe->seen, std::vector<std::string>{"collision:Player"});
}

TEST_F(PhysicsTest, StaticPiecesTouchingEachOtherReportNothing) {
    auto* a = Box("A", {0, 0, 0}, Vec3(2))->AddComponent<ContactProbe>();
    auto* b = Box("B", {1, 0, 0}, Vec3(2))->AddComponent<ContactProbe>();
    // T overlaps both boxes as well, but none of the three has a Rigidbody, and pairs of static
    // objects make no contact.
    auto* t = Trigger("T", {0, 0, 0}, Vec3(3), "Fail")->AddComponent<ContactProbe>();
    Frames(10);
    EXPECT_TRUE(a->seen.empty());
    EXPECT_TRUE(b->seen.empty());
    EXPECT_TRUE(t->seen.empty());
}

TEST_F(PhysicsTest, KinematicStaysPutAndFallsWhenReleased) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* car = Box("Car", {0, 3, 0}, Vec3(1));
    Rigidbody* rb = Dynamic(car);
    // A few frames of falling first give the body a speed, so the zero velocity below is the work
    // of SetKinematic.
    Frames(5);
    rb->SetKinematic(true);
    const float frozenAt = car->transform.Position().y;
    Frames(60);
    EXPECT_TRUE(rb->IsKinematic());
    EXPECT_FLOAT_EQ(car->transform.Position().y, frozenAt);
    EXPECT_EQ(rb->Velocity(), Vec3(0));
    rb->SetKinematic(false);
    Frames(120);
    EXPECT_NEAR(car->transform.Position().y, 0.5f, 0.05f) << "falls again and lands, not through the ground";
}

TEST_F(PhysicsTest, KinematicSetBeforeWakeStartsFrozen) {
    GameObject* car = world.CreateObject("Car");
    // Build lets the components be set up before they wake, so the body is kinematic from the
    // start. Had it woken dynamic, 30 frames would drop it by about 1.2 m.
    world.Build([&] {
        car->transform.SetPosition({0, 3, 0});
        car->AddComponent<BoxCollider>();
        auto* rb = car->AddComponent<Rigidbody>();
        rb->SetKinematic(true);
    });
    Frames(30);
    EXPECT_FLOAT_EQ(car->transform.Position().y, 3.0f);
}

TEST_F(PhysicsTest, RayDownHitsGroundAndMissesInTheAir) {
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Trigger("Zone", {0, 2, 0}, {4, 1, 4}, "Finish");
    RayHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0.8f, 0}, {0, -1, 0}, 1.0f, &hit));
    EXPECT_EQ(hit.object, ground);
    EXPECT_NEAR(hit.distance, 0.8f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_FALSE(physics.Raycast({0, 1.2f, 0}, {0, -1, 0}, 1.0f, &hit)) << "ground 1.2 below, ray 1 long";
    // Triggers only when asked.
    EXPECT_FALSE(physics.Raycast({0, 3.5f, 0}, {0, -1, 0}, 1.0f));
    // From 3.5 the ray reaches down to y 2, inside the zone but far above the ground, so the hit
    // must be the trigger.
    EXPECT_TRUE(physics.Raycast({0, 3.5f, 0}, {0, -1, 0}, 1.5f, &hit, true));
    EXPECT_EQ(hit.object->Tag(), "Finish");
    // An ignored object is looked through.
    EXPECT_FALSE(physics.Raycast({0, 0.8f, 0}, {0, -1, 0}, 1.0f, nullptr, false, ground));
    EXPECT_FALSE(physics.Raycast({0, 0.8f, 0}, {0, 0, 0}, 1.0f)) << "no direction, no ray";
}

TEST_F(PhysicsTest, RaySeesObjectMovedByTheGameAtOnce) {
    GameObject* deck = Box("Deck", {0, -0.5f, 0}, {4, 1, 4});
    deck->transform.SetPosition({50, -0.5f, 0});
    // No step runs between the move and the ray, so the query itself has to take up the new
    // Transform.
    EXPECT_FALSE(physics.Raycast({0, 0.5f, 0}, {0, -1, 0}, 1.0f));
    EXPECT_TRUE(physics.Raycast({50, 0.5f, 0}, {0, -1, 0}, 1.0f));
}

TEST_F(PhysicsTest, MeshColliderIsSolidGround) {
    GameObject* deck = world.CreateObject("Deck");
    auto* mesh = deck->AddComponent<MeshCollider>();
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Both triangles are wound alike: the cross product of the edges from the first corner to the
    // second and to the third points up, towards the crate. Keep this order when changing
    // vertices.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    GameObject* box = Box("Crate", {0, 2, 0}, Vec3(1));
    Dynamic(box);
    Frames(120);
    EXPECT_NEAR(box->transform.Position().y, 0.5f, 0.06f);
}

struct TimeScaleCase {
    float scale;
    int frames;
};
void PrintTo(const TimeScaleCase& c, std::ostream* os) {
    *os << "time scale " << c.scale << ", " << c.frames << " frames";
}

class PhysicsTimeScaleTest : public PhysicsTest, public ::testing::WithParamInterface<TimeScaleCase> {};

TEST_P(PhysicsTimeScaleTest, FallFollowsGameTime) {
    GameObject* box = Box("Crate", {0, 100, 0}, Vec3(1));
    Dynamic(box);
    world.SetTimeScale(GetParam().scale);
    Frames(GetParam().frames);
    // Game seconds that passed, in whole fixed steps.
    const double gameSeconds = physics.StepCount() * Time::kFixedDeltaTime;
    // Steps come whole, so up to one step of game time may still be waiting. Scale 1 for 60 frames
    // and 0.3 for 200 both make 1 s.
    EXPECT_NEAR(gameSeconds, GetParam().scale * GetParam().frames * kFrame, Time::kFixedDeltaTime + 1e-9);
    const double expectedDrop = 0.5 * 9.81 * gameSeconds * gameSeconds;
    // One second of fall is 4.905 m by the formula; stepwise integration differs slightly, hence
    // the 5 percent. The fixed 0.02 keeps the allowance above zero at scale 0, where the expected
    // drop is 0.
    EXPECT_NEAR(100.0 - box->transform.Position().y, expectedDrop, 0.05 * expectedDrop + 0.02);
}

INSTANTIATE_TEST_SUITE_P(Scales, PhysicsTimeScaleTest,
                         ::testing::Values(TimeScaleCase{1.0f, 60}, TimeScaleCase{0.3f, 200}, TimeScaleCase{0.0f, 60}));

TEST_F(PhysicsTest, TimeScaleZeroFreezesAndResumes) {
    GameObject* box = Box("Crate", {0, 100, 0}, Vec3(1));
    Dynamic(box);
    Frames(30);
    world.SetTimeScale(0);
    const Vec3 at = box->transform.Position();
    const uint64_t steps = physics.StepCount();
    Frames(120);
    EXPECT_EQ(box->transform.Position(), at);
    EXPECT_EQ(physics.StepCount(), steps);
    world.SetTimeScale(1);
    Frames(10);
    EXPECT_LT(box->transform.Position().y, at.y);
}

TEST_F(PhysicsTest, DeactivatedObjectHasNoContactsAndReentersWhenShownAgain) {
    GameObject* star = Trigger("Star", {0, 0, 0}, Vec3(2), "Star");
    GameObject* mover = Mover({0, 0, 0});
    auto* probe = mover->AddComponent<ContactProbe>();
    Frames(3);
    ASSERT_EQ(probe->seen.size(), 1u);
    star->SetActive(false);
    Frames(10);
    EXPECT_FALSE(physics.Raycast({0, 3, 0}, {0, -1, 0}, 5, nullptr, true, mover)) << "gone from the world";
    EXPECT_EQ(probe->seen.size(), 1u);
    star->SetActive(true);  // still overlapping: a new entry
    Frames(3);
    EXPECT_EQ(probe->seen.size(), 2u);
}

// Deactivates the other object of a trigger contact, as a pickup does.
class Collector : public Component {
protected:
    void OnTriggerEnter(const Contact& c) override {
        // Hides the star from inside the contact dispatch, while the star's own side of the
        // contact may have yet to be told.
        if (c.other->CompareTag("Star")) c.other->SetActive(false);
    }
};

TEST_F(PhysicsTest, ObjectHiddenByAContactHandlerHearsNoMore) {
    // The two sides of a contact hear it in the order their physics was created: the car first here.
    GameObject* mover = Mover({0, 0, 0});
    mover->AddComponent<Collector>();
    // The star must be created after the mover: were it first, it would hear the contact before
    // the collector hid it.
    GameObject* star = Trigger("Star", {0, 0, 0}, Vec3(2), "Star");
    auto* starProbe = star->AddComponent<ContactProbe>();
    Frames(3);
    EXPECT_FALSE(star->ActiveSelf());
    EXPECT_TRUE(starProbe->seen.empty());
}

TEST_F(PhysicsTest, GameMoveTeleportsDynamicBodyAndKeepsVelocity) {
    GameObject* box = Box("Crate", {0, 10, 0}, Vec3(1));
    Rigidbody* rb = Dynamic(box);
    world.SetTimeScale(1);
    Frames(6);
    rb->SetVelocity({3, 0, 0});
    box->transform.SetPosition({100, 10, 0});
    Frames(2);  // at least one fixed step
    // At 3 m/s one or two fixed steps carry the box 0.06 to 0.12 m past 100, inside the tolerance
    // of 0.2.
    EXPECT_NEAR(box->transform.Position().x, 100.0f, 0.2f);
    EXPECT_GT(rb->Velocity().x, 2.9f);
    EXPECT_NEAR(rb->Position().x, box->transform.Position().x, 1e-4f);
}

TEST_F(PhysicsTest, InterpolationSmoothsTheVisiblePoseBetweenSteps) {
    physics.SetGravity(Vec3(0));
    GameObject* smooth = Box("Smooth", {0, 0, 0}, Vec3(1));
    GameObject* plain = Box("Plain", {0, 0, 5}, Vec3(1));
    Rigidbody* s = Dynamic(smooth);
    s->interpolate = true;
    Rigidbody* p = Dynamic(plain);
    s->SetVelocity({6, 0, 0});
    p->SetVelocity({6, 0, 0});
    Frames(3);
    float lastSmooth = smooth->transform.Position().x, lastPlain = plain->transform.Position().x;
    int plainStills = 0;
    for (int i = 0; i < 60; ++i) {
        world.Step(kFrame);
        const float ds = smooth->transform.Position().x - lastSmooth;
        const float dp = plain->transform.Position().x - lastPlain;
        EXPECT_NEAR(ds, 6 * kFrame, 0.02f) << "frame " << i;  // an even 0.1 m every frame
        // Adds 1 for a frame in which the plain box stood still. 60 frames hold about 50 steps, so
        // about 10 such frames are expected, well above 5. In a frame with a step it jumps 6 *
        // 0.02 = 0.12 m.
        plainStills += dp == 0;
        lastSmooth += ds;
        lastPlain += dp;
    }
    EXPECT_GT(plainStills, 5) << "without it, frames without a step show no motion";
    EXPECT_GE(s->Position().x, smooth->transform.Position().x) << "the shown pose trails the physics pose";
}

TEST_F(PhysicsTest, RemovingAComponentRebuildsTheBody) {
    GameObject* wall = Box("Wall", {0, 0, 0}, Vec3(2));
    EXPECT_TRUE(physics.Raycast({0, 3, 0}, {0, -1, 0}, 5));
    world.DestroyImmediate(wall->GetComponent<BoxCollider>());
    // The collider is gone at once and nothing else on the object calls for a body, so the body
    // goes too, without a step in between.
    EXPECT_FALSE(physics.Raycast({0, 3, 0}, {0, -1, 0}, 5));
    EXPECT_EQ(physics.BodyCount(), 0u);
}

std::vector<float> RunPile() {
    World world;
    world.AddSystem<PhysicsWorld>();
    GameObject* ground = world.CreateObject("Ground");
    ground->transform.SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 8; ++i) {
        GameObject* o = world.CreateObject("Box");
        // The small offsets and tilts make the boxes hit off centre and tumble, so a difference in
        // solving order would spread into the final poses. Box 4, for example, starts at (0.3,
        // 5.4, 0), tilted by 40 and 20 degrees.
        o->transform.SetPosition({0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)});
        o->transform.SetEulerAngles({10.0f * i, 5.0f * i, 0});
        o->AddComponent<BoxCollider>();
        o->AddComponent<Rigidbody>();
        boxes.push_back(o);
    }
    for (int i = 0; i < 300; ++i) world.Step(kFrame);
    std::vector<float> out;
    for (GameObject* o : boxes) {
        const Vec3 p = o->transform.Position();
        const Quat q = o->transform.Rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST(PhysicsDeterminism, SameSceneSameStepsBitIdentical) {
    const std::vector<float> a = RunPile();
    const std::vector<float> b = RunPile();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "value " << i;  // exact, not near
}

TEST_F(PhysicsTest, SceneReloadStartsAFreshWorld) {
    world.RegisterScene("Level", 0, [](World& w) {
        GameObject* g = w.CreateObject("Ground");
        g->transform.SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->size = {20, 1, 20};
        GameObject* b = w.CreateObject("Crate");
        b->transform.SetPosition({0, 3, 0});
        b->AddComponent<BoxCollider>();
        b->AddComponent<Rigidbody>();
    });
    ASSERT_TRUE(world.LoadSceneNow("Level"));
    Frames(40);
    const float firstY = world.Find("Crate")->transform.Position().y;
    ASSERT_TRUE(world.LoadSceneNow("Level"));
    EXPECT_EQ(physics.BodyCount(), 2u) << "bodies of the old scene are gone";
    Frames(40);
    // After 40 frames, 0.67 s, the crate has fallen about 2.2 of the 2.5 m to the ground and is
    // still moving, so state left from the first load would show in its height. The comparison is
    // exact.
    EXPECT_EQ(world.Find("Crate")->transform.Position().y, firstY);
}

}  // namespace
}  // namespace engine::physics
