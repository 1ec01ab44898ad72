// The cross-fade on the manual clock: transparent when shown, the first fade in after the delay, the
// loop's period, fades that take over part way, and fades on real time.
#include "game/frontend/CrossFade.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "support/WorldFixture.h"

namespace {

using game::CrossFade;

constexpr double kDt = 0.01;

class CrossFadeTest : public testing_support::WorldFixture {
protected:
    engine::ui::Image* image = nullptr;
    CrossFade* fade = nullptr;

    void SetUp() override {
        world.AddSystem<engine::tween::TweenSystem>();
        world.AddSystem<engine::ui::UiSystem>(world);
    }
    void Make(bool loop, float alpha, float duration, float startDelay) {
        world.Build([&] {
            engine::GameObject* o = world.CreateObject("Glow");
            image = o->AddComponent<engine::ui::Image>();
            fade = o->AddComponent<CrossFade>();
            fade->isLoopType = loop;
            fade->alpha = alpha;
            fade->duration = duration;
            fade->startDelay = startDelay;
        });
    }
    // The image's alpha at each of `times` (seconds from now, ascending).
    std::vector<float> AlphaAt(const std::vector<double>& times) {
        std::vector<float> out;
        const double start = world.time.UnscaledNow();
        for (double t : times) {
            while (world.time.UnscaledNow() < start + t - 1e-9) world.Step(kDt);
            out.push_back(image->Color().w);
        }
        return out;
    }
};

TEST_F(CrossFadeTest, LoopFadesInFromOneSecondOutFromTwoAndInAgainFromThree) {
    Make(true, 1, 1, 1);
    EXPECT_EQ(image->Color().w, 0);  // transparent as soon as it is shown
    const std::vector<double> times = {0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 5.0};
    const std::vector<float> expected = {0, 0, 0.5f, 1, 0.5f, 0, 0.5f, 1, 0};
    const auto alpha = AlphaAt(times);
    for (size_t i = 0; i < times.size(); ++i) {
        SCOPED_TRACE(times[i]);
        EXPECT_NEAR(alpha[i], expected[i], 0.03f);
    }
}

TEST_F(CrossFadeTest, WithoutLoopOneFadeInThenTheImageStays) {
    Make(false, 0.6f, 0.5f, 1);
    const auto alpha = AlphaAt({0.9, 1.25, 1.6, 5, 20});
    EXPECT_NEAR(alpha[0], 0, 1e-6f);
    EXPECT_NEAR(alpha[1], 0.3f, 0.03f);
    EXPECT_NEAR(alpha[2], 0.6f, 1e-4f);
    EXPECT_NEAR(alpha[3], 0.6f, 1e-4f);
    EXPECT_NEAR(alpha[4], 0.6f, 1e-4f);
}

TEST_F(CrossFadeTest, ADelayShorterThanTheFadeReversesItPartWay) {
    Make(true, 1, 1, 0.5f);
    // In from 0.5 s; at 1.0 s (half way, 0.5) the fade out takes over, reaching 0.25 at 1.5 s, where
    // the next fade in takes over towards 1 at 0.75 a second.
    const auto alpha = AlphaAt({1.0, 1.5, 2.0});
    EXPECT_NEAR(alpha[0], 0.5f, 0.03f);
    EXPECT_NEAR(alpha[1], 0.25f, 0.03f);
    EXPECT_NEAR(alpha[2], 0.625f, 0.03f);
}

TEST_F(CrossFadeTest, FadesRunOnRealTimeWhileTheGameIsFrozen) {
    Make(true, 1, 1, 1);
    StepSeconds(1.05, kDt);  // the fade in has begun
    world.SetTimeScale(0);
    const auto alpha = AlphaAt({1.0, 3.0});
    EXPECT_NEAR(alpha[0], 1, 0.03f);  // the fade finished on real time
    EXPECT_NEAR(alpha[1], 1, 1e-4f);  // the deferred fade out waits for game time
    world.SetTimeScale(1);
    EXPECT_NEAR(AlphaAt({1.5})[0], 0.5f, 0.05f);
}

TEST_F(CrossFadeTest, ShowingAgainMakesTheImageTransparentAtOnce) {
    Make(false, 1, 0.5f, 1);
    StepSeconds(2, kDt);
    EXPECT_NEAR(image->Color().w, 1, 1e-4f);
    image->gameObject().SetActive(false);
    image->gameObject().SetActive(true);
    EXPECT_EQ(image->Color().w, 0);
    StepSeconds(2, kDt);
    EXPECT_EQ(image->Color().w, 0);  // the first-frame fade in ran once
}

TEST_F(CrossFadeTest, WithoutAnImageItLogsAndDoesNothing) {
    testing_support::LogCapture log;
    world.Build([&] { fade = world.CreateObject("Bare")->AddComponent<CrossFade>(); });
    fade->isLoopType = true;
    StepSeconds(3, kDt);
    EXPECT_TRUE(log.Contains("no image"));
}

}  // namespace
