// The adaptive 3D resolution on made-up frame times: a renderer whose frame costs a fixed part and a
// part that grows with the pixels (the scale squared), with noise. The controller must settle where
// the frame fits the display's period, hold there under noise without flicker, go back up when the
// load falls, and never leave its floor and ceiling.
#include "engine/render/RenderScaleController.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

using engine::render::RenderScaleController;
using engine::render::RenderScaleDesc;

constexpr double kBudget = 1000.0 / 60;

struct Load {
    double fixedMs;
    double fullScreenMs;  // the pixel part at scale 1
    double noise;         // each frame off by up to this share, either way
};

// Frames on the controller; returns how often it changed its scale in the last `watch` of them.
int Drive(RenderScaleController& c, const Load& load, int frames, std::mt19937& random, int watch = 0) {
    std::uniform_real_distribution<double> jitter(-load.noise, load.noise);
    const int before = frames - watch;
    int changesBefore = 0;
    for (int i = 0; i < frames; ++i) {
        if (i == before) changesBefore = c.Changes();
        const double s = c.Scale();
        c.AddFrame((load.fixedMs + load.fullScreenMs * s * s) * (1 + jitter(random)));
    }
    return c.Changes() - changesBefore;
}

double Cost(const Load& load, float s) { return load.fixedMs + load.fullScreenMs * s * s; }

TEST(RenderScaleController, SettlesWhereTheFrameFitsAndHoldsThereUnderNoise) {
    struct Case {
        const char* name;
        Load load;
        float start;
    };
    for (const Case& c :
         {Case{"phone-sized window, from full size", {3, 28, 0.15}, 1.0f},
          Case{"a little over budget at full size", {2, 17, 0.10}, 1.0f}, Case{"heavy noise", {4, 30, 0.30}, 1.0f},
          Case{"from the floor, room to spare", {3, 14, 0.10}, 0.5f}}) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(11);
        RenderScaleController controller({.start = c.start, .budgetMs = kBudget});
        // 10 s at 60 frames a second to settle, then 30 s watched.
        const int late = Drive(controller, c.load, 600 + 1800, random, 1800);
        const float s = controller.Scale();
        EXPECT_LE(late, 1) << "no flicker once settled (scale " << s << ")";
        EXPECT_LE(Cost(c.load, s), kBudget * controller.Desc().highWater) << "the frame fits at " << s;
        if (s < 1) {
            EXPECT_GE(Cost(c.load, s + 0.05f), kBudget * 0.7) << "and no much higher scale would";
        }
        EXPECT_LE(controller.Changes(), 8) << "it got there in a few steps";
    }
}

TEST(RenderScaleController, StaysOnItsFloorWhenEvenThatIsTooSlowAndClimbsBackWhenTheLoadFalls) {
    std::mt19937 random(3);
    RenderScaleController controller({.floor = 0.5f, .budgetMs = kBudget});
    Drive(controller, Load{20, 40, 0.1}, 600, random);
    EXPECT_FLOAT_EQ(controller.Scale(), 0.5f);
    const int changes = controller.Changes();
    Drive(controller, Load{20, 40, 0.1}, 600, random);
    EXPECT_EQ(controller.Changes(), changes) << "it rests on the floor";
    Drive(controller, Load{2, 6, 0.1}, 600, random);
    EXPECT_FLOAT_EQ(controller.Scale(), 1.0f) << "a light scene goes back to full resolution";
}

TEST(RenderScaleController, OneSlowFrameIsNoTrendAndBadTimesAreIgnored) {
    RenderScaleController controller({.budgetMs = kBudget, .window = 10});
    for (int i = 0; i < 100; ++i) controller.AddFrame(i % 10 == 3 ? 200.0 : 12.0);
    controller.AddFrame(-1);
    controller.AddFrame(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FLOAT_EQ(controller.Scale(), 1.0f);
    EXPECT_EQ(controller.Changes(), 0);
}

}  // namespace
