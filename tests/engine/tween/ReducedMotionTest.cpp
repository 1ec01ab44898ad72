#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/ui/Image.h"

using namespace engine;
using namespace engine::tween;

namespace {

class ReducedMotionTest : public tween_test::TweenFixture {
protected:
    void TearDown() override { TweenSystem::SetReducedMotion(false); }
};

// The pose a box shows: position, Euler angles and scale side by side.
struct Pose {
    Vec3 position, scale;
    Quat rotation;
    bool operator==(const Pose&) const = default;
};
Pose PoseOf(const GameObject& o) { return {o.transform.Position(), o.transform.LocalScale(), o.transform.Rotation()}; }

struct Motion {
    std::string name;
    std::function<TweenId(GameObject&, std::function<void()>)> start;
    bool loops = false;
};

std::vector<Motion> Motions() {
    return {
        {"slide in", [](GameObject& o,
                        auto done) { return MoveFromAxis(o, Axis::X, -2000, {.duration = 0.5f, .onComplete = done}); }},
        {"slide in after a delay",
         [](GameObject& o, auto done) {
             return MoveFromAxis(o, Axis::X, -2000, {.duration = 0.5f, .delay = 0.2f, .onComplete = done});
         }},
        {"slide out",
         [](GameObject& o, auto done) { return MoveToAxis(o, Axis::X, 2000, {.duration = 0.5f, .onComplete = done}); }},
        {"pop up",
         [](GameObject& o, auto done) {
             return ScaleFrom(o, Vec3(0), {.duration = 0.5f, .ease = Ease::easeOutBack, .onComplete = done});
         }},
        {"turn",
         [](GameObject& o, auto done) { return RotateTo(o, Vec3(0, 90, 0), {.duration = 0.5f, .onComplete = done}); }},
        {"punch", [](GameObject& o,
                     auto done) { return PunchScale(o, Vec3(0.5f, 0.5f, 0), {.duration = 0.5f, .onComplete = done}); }},
        {"pulse",
         [](GameObject& o, auto) {
             return ScaleTo(o, AxisValues{.x = 0.8f, .y = 0.8f}, {.duration = 0.5f, .loop = LoopType::pingPong});
         },
         true},
    };
}

// With reduced motion the box shows at most two poses, where it was and where it ends: a slide in
// never shows its start, nor a swing anything in between. Without it every motion passes through
// poses of its own.
TEST_F(ReducedMotionTest, TransformTweensLandWithoutMovingOnlyWhenMotionIsReduced) {
    for (const bool reduced : {false, true}) {
        for (const Motion& m : Motions()) {
            SCOPED_TRACE(m.name + (reduced ? " (reduced)" : ""));
            TweenSystem::SetReducedMotion(reduced);
            GameObject& box = Make("box", Vec3(1, 2, 3));
            int completed = 0;
            const Pose before = PoseOf(box);
            const TweenId id = m.start(box, [&] { ++completed; });
            std::vector<Pose> seen{before};
            if (!(PoseOf(box) == before)) seen.push_back(PoseOf(box));
            for (int i = 0; i < 60; ++i) {
                StepFrames(1);
                if (!(PoseOf(box) == seen.back())) seen.push_back(PoseOf(box));
            }
            if (reduced) {
                EXPECT_LE(seen.size(), 2u);
                EXPECT_EQ(tweens.CountOn(box), 0u);
                EXPECT_EQ(id == 0, m.loops);
                if (!m.loops) {
                    EXPECT_EQ(completed, 1);
                }
            } else {
                EXPECT_GT(seen.size(), 5u);
                EXPECT_NE(id, 0u);
            }
            CancelAll(box);
            world.Destroy(&box);
            StepFrames(1);
        }
    }
}

TEST_F(ReducedMotionTest, TurnedOnWhileThingsMoveItStopsPulsesAtRestAndLandsSlides) {
    GameObject& button = Make("button");
    GameObject& panel = Make("panel");
    int landed = 0;
    ScaleTo(button, AxisValues{.x = 0.8f, .y = 0.8f}, {.duration = 0.5f, .loop = LoopType::pingPong});
    MoveToAxis(panel, Axis::X, 100, {.duration = 1, .onComplete = [&] { ++landed; }});
    StepFrames(10);
    ASSERT_LT(button.transform.LocalScale().x, 1);
    ASSERT_GT(panel.transform.Position().x, 0);

    TweenSystem::SetReducedMotion(true);
    StepFrames(1);
    EXPECT_EQ(button.transform.LocalScale(), Vec3(1));
    EXPECT_FLOAT_EQ(panel.transform.Position().x, 100);
    EXPECT_EQ(landed, 1);
    StepFrames(30);
    EXPECT_EQ(button.transform.LocalScale(), Vec3(1));
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(ReducedMotionTest, FadesStillRunTheirCourse) {
    TweenSystem::SetReducedMotion(true);
    GameObject& panel = Make("panel");
    auto& image = *panel.AddComponent<ui::Image>();
    image.SetColor(Vec4(1, 1, 1, 0));
    FadeAlpha(image, 1, 0.5f);
    StepSeconds(0.25);
    EXPECT_NEAR(image.Color().w, 0.5f, 1e-3f);
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(image.Color().w, 1);
}

}  // namespace
