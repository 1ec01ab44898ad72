// The adaptive 3D resolution on made-up frame times: a renderer whose frame costs a fixed part and a
// part that grows with the pixels (the scale squared), with noise. The controller must settle where
// the frame fits the display's period, hold there under noise without flicker, go back up when the
// load falls, and never leave its floor and ceiling.
#include "engine/render/RenderScaleController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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

// A frame time series: the milliseconds of frame `i`, drawn at scale `s`.
using Series = std::function<double(int i, float s, std::mt19937& random)>;

double Noisy(double ms, double noise, std::mt19937& random) {
    return ms * (1 + std::uniform_real_distribution<double>(-noise, noise)(random));
}

// Timed to the wall clock up to the display's next refresh: whole periods.
double Vsynced(double ms) { return std::ceil(ms / kBudget - 1e-9) * kBudget; }

TEST(RenderScaleController, ChangesOnlyOnClearAndLastingEvidence) {
    struct Case {
        const char* name;
        float start;
        Series series;
        int maxChanges;  // in 25 s at 60 frames a second
        float scaleAtEnd;
    };
    const Load nearHighWater{2, 13.3, 0.2};  // 92 % at full size; 70 % at 0.85
    for (const Case& c : {
             Case{"noisy around the high water mark", 1.0f,
                  [&](int, float s, std::mt19937&r) { return Noisy(Cost(nearHighWater, s), nearHighWater.noise, r); },
                  1, -1},
             Case{"a load spike of 20 frames every 5 s", 1.0f,
                  [](int i, float s, std::mt19937&r) {
                      return i % 300 < 20 ? Noisy(45, 0.1, r) : Noisy(Cost({2, 10, 0.1}, s), 0.1, r);
                  },
                  0, 1.0f},
             Case{"vsync: frames that fit, timed to the refresh", 1.0f,
                  [](int, float s, std::mt19937&r) {
                      return Vsynced(Noisy(Cost({2, 12, 0.15}, s), 0.15, r));
                  },
                  0, 1.0f},
             Case{"the machine's load coming and going every 2 s", 0.5f,
                  [](int i, float s, std::mt19937&r) {
                      return Noisy(Cost({2, 20, 0.1}, s) * (i % 240 < 120 ? 1.0 : 1.45), 0.1, r);
                  },
                  6, -1},
         }) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(5);
        RenderScaleController controller({.start = c.start, .budgetMs = kBudget});
        for (int i = 0; i < 1500; ++i) controller.AddFrame(c.series(i, controller.Scale(), random));
        EXPECT_LE(controller.Changes(), c.maxChanges) << "ended at " << controller.Scale();
        if (c.scaleAtEnd > 0) {
            EXPECT_FLOAT_EQ(controller.Scale(), c.scaleAtEnd);
        }
    }
}

TEST(RenderScaleController, ALastingOverloadIsAnsweredWithinTwoSeconds) {
    struct Case {
        const char* name;
        std::function<double(double ms)> measure;
    };
    for (const Case& c : {Case{"wall clock", [](double ms) { return ms; }}, Case{"timed to the refresh", Vsynced}}) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(9);
        RenderScaleController controller({.budgetMs = kBudget});
        const Load light{2, 10, 0.1}, heavy{3, 22, 0.1};
        for (int i = 0; i < 300; ++i)
            controller.AddFrame(c.measure(Noisy(Cost(light, controller.Scale()), 0.1, random)));
        ASSERT_FLOAT_EQ(controller.Scale(), 1.0f);
        int framesToAnswer = -1;
        for (int i = 0; i < 600; ++i) {
            controller.AddFrame(c.measure(Noisy(Cost(heavy, controller.Scale()), 0.1, random)));
            if (framesToAnswer < 0 && controller.Scale() < 1) framesToAnswer = i + 1;
        }
        EXPECT_GT(framesToAnswer, 0);
        EXPECT_LE(framesToAnswer, 120);
        EXPECT_LE(Cost(heavy, controller.Scale()), kBudget) << "it fits at " << controller.Scale();
    }
}

}  // namespace
