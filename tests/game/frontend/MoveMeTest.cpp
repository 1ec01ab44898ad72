// A panel's entrance on the manual clock: the buttons' staggered slides from world x -1000, the
// panel's fade in and out at its speed, the speed kept when the duration is 0, and the replay each
// time the panel is shown.
#include "game/frontend/MoveMe.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "support/WorldFixture.h"

namespace {

using game::eFadeType;
using game::MoveMe;

constexpr double kDt = 0.01;

class MoveMeTest : public testing_support::WorldFixture {
protected:
    engine::GameObject* panel = nullptr;
    MoveMe* move = nullptr;
    engine::ui::CanvasGroup* group = nullptr;
    std::vector<engine::GameObject*> buttons;
    int completions = 0;

    void SetUp() override { world.AddSystem<engine::tween::TweenSystem>(); }

    // A panel at world x 50 whose buttons sit at local x 100, 200, ... (world x 150, 250, ...).
    void Make(int buttonCount, eFadeType type, float duration, bool withGroup = true, bool fadeOnShow = true) {
        world.Build([&] {
            panel = world.CreateObject("Panel");
            panel->transform.SetLocalPosition({50, 0, 0});
            if (withGroup) group = panel->AddComponent<engine::ui::CanvasGroup>();
            for (int i = 0; i < buttonCount; ++i) {
                engine::GameObject* b = world.CreateObject("Button" + std::to_string(i), panel);
                b->transform.SetLocalPosition({100.0f * (i + 1), 20.0f * i, 3});
                buttons.push_back(b);
            }
            move = panel->AddComponent<MoveMe>();
            for (auto* b : buttons) move->button.emplace_back(b);
            move->fadeType = type;
            move->fadingDuration = duration;
            move->_startFadeOnAwake = fadeOnShow;
            move->onCompleteEvent.AddListener([this] { ++completions; });
        });
    }
    // Steps to `t` seconds after the panel was shown (shown at `shownAt`).
    void StepTo(double shownAt, double t) {
        while (world.time.UnscaledNow() < shownAt + t - 1e-9) world.Step(kDt);
    }
    float WorldX(int i) const { return buttons[i]->transform.Position().x; }
};

TEST_F(MoveMeTest, FourButtonsStartAtFiftyMillisecondStepsAndTheLastIsInPlaceAtPointEight) {
    Make(4, eFadeType::fade_in, 1);
    // Waiting their turn at world x -1000, y and z as they are.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(WorldX(i), -1000);
        EXPECT_FLOAT_EQ(buttons[i]->transform.Position().y, 20.0f * i);
        EXPECT_FLOAT_EQ(buttons[i]->transform.Position().z, 3);
    }
    struct Check {
        double t;
        int button;
        enum { Waiting, Moving, InPlace } where;
    };
    const Check checks[] = {
        {0.04, 0, Check::Waiting}, {0.07, 0, Check::Moving},  {0.09, 1, Check::Waiting}, {0.12, 1, Check::Moving},
        {0.14, 2, Check::Waiting}, {0.17, 2, Check::Moving},  {0.19, 3, Check::Waiting}, {0.22, 3, Check::Moving},
        {0.63, 0, Check::Moving},  {0.66, 0, Check::InPlace}, {0.78, 3, Check::Moving},  {0.81, 3, Check::InPlace},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " button " << c.button);
        StepTo(0, c.t);
        const float home = 50 + 100.0f * (c.button + 1);
        if (c.where == Check::Waiting) {
            EXPECT_FLOAT_EQ(WorldX(c.button), -1000);
        } else if (c.where == Check::Moving) {
            EXPECT_GT(WorldX(c.button), -1000);
            EXPECT_LT(WorldX(c.button), home);
        } else {
            EXPECT_FLOAT_EQ(WorldX(c.button), home);
        }
    }
    // The slides move the buttons' world x only; their set places stay as they were.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(buttons[i]->transform.LocalPosition().x, 100.0f * (i + 1));
}

TEST_F(MoveMeTest, SlidesEaseInAndOutOverPointSixSeconds) {
    Make(1, eFadeType::fade_in, 1);
    const float home = 150;
    StepTo(0, 0.05 + 0.15);  // a quarter of the slide
    const float quarter = (WorldX(0) + 1000) / (home + 1000);
    StepTo(0, 0.05 + 0.3);  // half
    const float half = (WorldX(0) + 1000) / (home + 1000);
    EXPECT_LT(quarter, 0.2f);
    EXPECT_NEAR(half, 0.5f, 0.05f);
}

struct FadeCase {
    const char* name;
    eFadeType type;
    float duration;
    double halfway;  // seconds to the middle of the fade
    float alphaHalfway;
    double completeBy;  // the fade has completed by then, and not one frame of 0.02 before
    float finalAlpha;
};
void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class MoveMeFadeTest : public MoveMeTest, public testing::WithParamInterface<FadeCase> {};

TEST_P(MoveMeFadeTest, FadesAtItsSpeedAndRaisesTheCompletionOnce) {
    const FadeCase& c = GetParam();
    Make(0, c.type, c.duration);
    EXPECT_FLOAT_EQ(group->Alpha(), c.type == eFadeType::fade_in ? 0 : 1);
    EXPECT_TRUE(move->_isFading);
    StepTo(0, c.halfway);
    EXPECT_NEAR(group->Alpha(), c.alphaHalfway, 0.021f);
    StepTo(0, c.completeBy - 0.02);
    EXPECT_TRUE(move->_isFading);
    EXPECT_EQ(completions, 0);
    StepTo(0, c.completeBy);
    EXPECT_FALSE(move->_isFading);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(group->Alpha(), c.finalAlpha, 0.011f);
    StepTo(0, c.completeBy + 1);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(group->Alpha(), c.finalAlpha, 0.011f);
}

INSTANTIATE_TEST_SUITE_P(
    Fades, MoveMeFadeTest,
    testing::Values(FadeCase{"InHalfSecond", eFadeType::fade_in, 0.5f, 0.25, 0.5f, 0.51, 1},
                    FadeCase{"InOneSecond", eFadeType::fade_in, 1, 0.5, 0.5f, 1.01, 1},
                    // A zero duration keeps the speed it had: 1 on the first showing, so one second.
                    FadeCase{"InZeroDurationTakesOneSecond", eFadeType::fade_in, 0, 0.5, 0.5f, 1.01, 1},
                    // A fade out stops just under 0.05 and shows that value.
                    FadeCase{"OutHalfSecond", eFadeType::fade_out, 0.5f, 0.25, 0.5f, 0.48, 0.04f},
                    FadeCase{"OutNegativeDurationTakesOneSecond", eFadeType::fade_out, -2, 0.5, 0.5f, 0.96, 0.04f}),
    [](const testing::TestParamInfo<FadeCase>& paramInfo) { return paramInfo.param.name; });

TEST_F(MoveMeTest, ZeroDurationKeepsTheSpeedOfThePreviousShowing) {
    Make(0, eFadeType::fade_in, 0.25f);
    StepTo(0, 0.3);
    EXPECT_FLOAT_EQ(move->fadeSpeed, 4);
    panel->SetActive(false);
    move->fadingDuration = 0;
    const double shown = world.time.UnscaledNow();
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(move->fadeSpeed, 4);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    StepTo(shown, 0.2);
    EXPECT_TRUE(move->_isFading);
    StepTo(shown, 0.27);
    EXPECT_FALSE(move->_isFading);
    EXPECT_EQ(completions, 2);
}

TEST_F(MoveMeTest, ShowingThePanelAgainReplaysTheSlidesAndRestartsTheFade) {
    Make(2, eFadeType::fade_in, 0.5f);
    StepTo(0, 1);
    EXPECT_FLOAT_EQ(WorldX(1), 250);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    panel->SetActive(false);
    StepTo(0, 1.5);  // nothing happens while it is hidden
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    const double shown = world.time.UnscaledNow();
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    EXPECT_FLOAT_EQ(WorldX(0), -1000);
    EXPECT_FLOAT_EQ(WorldX(1), -1000);
    StepTo(shown, 0.81);
    // Back where they were set, not shifted by the replay.
    EXPECT_FLOAT_EQ(WorldX(0), 150);
    EXPECT_FLOAT_EQ(WorldX(1), 250);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_EQ(completions, 2);
}

TEST_F(MoveMeTest, ThePanelFadeStandsStillAtTimeScaleZero) {
    Make(0, eFadeType::fade_in, 0.5f);
    StepTo(0, 0.2);
    const float before = group->Alpha();
    world.SetTimeScale(0);
    StepTo(0, 2);
    EXPECT_FLOAT_EQ(group->Alpha(), before);
    EXPECT_TRUE(move->_isFading);
    world.SetTimeScale(1);
    StepTo(0, 2.4);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(MoveMeTest, WithoutFadeOnShowTheOpacityWaitsForStartFading) {
    Make(0, eFadeType::fade_in, 0.5f, true, false);
    EXPECT_FALSE(move->_isFading);
    EXPECT_FLOAT_EQ(move->_alpha, 0);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);  // not applied yet
    StepTo(0, 1);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_EQ(completions, 0);
    const double started = world.time.UnscaledNow();
    move->StartFading();
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    StepTo(started, 0.51);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(MoveMeTest, WithoutAnOpacityGroupItLogsAnErrorAndStillSlides) {
    testing_support::LogCapture log;
    Make(2, eFadeType::fade_in, 0.5f, false);
    EXPECT_EQ(log.CountAtLeast(spdlog::level::err), 1u);
    EXPECT_TRUE(log.Contains("Panel"));
    StepTo(0, 0.9);
    EXPECT_FLOAT_EQ(WorldX(0), 150);
    EXPECT_FLOAT_EQ(WorldX(1), 250);
    EXPECT_EQ(completions, 1);  // the fade runs on its own value; nothing shows it
}

}  // namespace
