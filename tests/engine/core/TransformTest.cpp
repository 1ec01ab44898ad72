// Poses, the Euler convention and parent changes.
#include <gtest/gtest.h>

#include "support/WorldFixture.h"
#include "engine/core/Math.h"

using engine::Vec3;
using testing_support::WorldFixture;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class Transforms : public WorldFixture {};

TEST_F(Transforms, EulerConventionMeansWhatItSays) {
    auto* o = world.CreateObject("cam");
    struct Case {
        Vec3 euler;
        Vec3 forward;
    };
    // Forward is +z and up is +y, so a yaw of 90 turns forward to +x. A pitch of 50 gives (0, -sin
    // 50, cos 50) = (0, -0.766, 0.643).
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{0, 90, 0}, {1, 0, 0}},   // yaw right
        {{90, 0, 0}, {0, -1, 0}},  // positive pitch tips the nose down
        {{50, 0, 0}, {0, -0.76604f, 0.64279f}},
        {{0, 0, 90}, {0, 0, 1}},  // roll keeps the forward axis
    };
    for (const Case& k : cases) {
        o->transform.SetEulerAngles(k.euler);
        ExpectNear(o->transform.Forward(), k.forward);
    }
    o->transform.SetEulerAngles({-10, 370, 0});
    ExpectNear(o->transform.EulerAngles(), {350, 10, 0}, 1e-3f);  // normalised to [0, 360)
}

TEST_F(Transforms, ParentChangeKeepsOrResetsTheWorldPose) {
    auto* parent = world.CreateObject("parent");
    parent->transform.SetPosition({10, 0, 0});
    parent->transform.SetEulerAngles({0, 90, 0});
    parent->transform.SetLocalScale({2, 2, 2});
    auto* child = world.CreateObject("child");
    child->transform.SetPosition({10, 0, 5});
    child->transform.SetParent(&parent->transform, true);
    ExpectNear(child->transform.Position(), {10, 0, 5});
    ExpectNear(child->transform.LossyScale(), {1, 1, 1});
    // The child lies 5 along world z from the parent. Undoing the yaw of 90 makes that -5 on local
    // x, and dividing by the scale of 2 gives -2.5.
    ExpectNear(child->transform.LocalPosition(), {-2.5f, 0, 0});
    child->transform.SetParent(nullptr, true);  // detach, keep world pose
    ExpectNear(child->transform.Position(), {10, 0, 5});
    child->transform.SetParent(&parent->transform, false);  // keep local pose instead
    ExpectNear(child->transform.LocalPosition(), {10, 0, 5});
    // The kept local (10, 0, 5) is scaled to (20, 0, 10), turned by the yaw to (10, 0, -20) and
    // added to the parent's (10, 0, 0).
    ExpectNear(child->transform.Position(), {20, 0, -20});
    EXPECT_EQ(parent->transform.GetChild(0), &child->transform);
    EXPECT_EQ(parent->transform.GetChild(1), nullptr);
}

TEST_F(Transforms, InactiveParentHidesChildrenAndReparentingUpdatesActivity) {
    auto* panel = world.CreateObject("panel");
    auto* label = world.CreateObject("label", panel);
    panel->SetActive(false);
    // Hiding a parent leaves the child's own flag alone and changes its state in the hierarchy, so
    // detaching the child shows it again without a SetActive call.
    EXPECT_TRUE(label->ActiveSelf());
    EXPECT_FALSE(label->ActiveInHierarchy());
    label->transform.SetParent(nullptr);
    EXPECT_TRUE(label->ActiveInHierarchy());
}

TEST_F(Transforms, PoseVersionChangesWhenAnAncestorMoves) {
    auto* car = world.CreateObject("car");
    auto* wheel = world.CreateObject("wheel", car);
    const uint64_t v = wheel->transform.PoseVersion();
    car->transform.SetPosition({0, 1, 0});
    // The child's version rises although the ancestor was the one moved, so a pose cached with its
    // version can be recognised as stale from the child alone.
    EXPECT_GT(wheel->transform.PoseVersion(), v);
}

TEST(MathHelpers, SlerpAndLookRotation) {
    using namespace engine;
    const Quat q = math::LookRotation({1, 0, 0}, math::kUp);
    ExpectNear(q * math::kForward, {1, 0, 0});
    // The length is blended along with the direction: halfway between 2 and 4 is 3, where a
    // straight blend, (1, 0, 2), would have length 2.24.
    const Vec3 mid = math::Slerp(Vec3{2, 0, 0}, Vec3{0, 0, 4}, 0.5f);
    EXPECT_NEAR(glm::length(mid), 3.0f, 1e-4f);
    // Lerp clamps its factor to 1, so it does not run on to 20.
    EXPECT_FLOAT_EQ(math::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
}

}  // namespace
