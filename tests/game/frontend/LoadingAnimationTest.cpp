// The loading page on the manual clock: the label cycle, the bar, and the one load of the next scene
// 4.95 s after the page is shown.
#include "game/frontend/LoadingAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/WorldFixture.h"

namespace {

using game::LoadingAnimation;

// Runs a loading page built by hand in fixed steps of a hundredth of a second and watches its
// label, its bar and the scene it asks for. MakePage builds and wires the page, the tests advance
// the world, and LabelChanges turns the label's text into a list of timed changes. The label's
// cycle is timed on the unscaled clock, while the bar's fill follows the scaled one. The page,
// label and bar are plain pointers into the current scene, so they must not be used after a test
// has loaded another.
constexpr double kDt = 0.01;

class LoadingAnimationTest : public testing_support::WorldFixture {
protected:
    LoadingAnimation* page = nullptr;
    engine::ui::Text* label = nullptr;
    engine::ui::Image* bar = nullptr;

    void SetUp() override {
        world.AddSystem<engine::ui::UiSystem>(world);
        // The scene holds one object, Level, whose presence later proves that the scene was really
        // built.
        world.RegisterScene("InGame1", 2, [](engine::World& w) { w.CreateObject("Level"); });
    }
    // The page of a scene, shown when the scene is built (or later, with `shown` false).
    void MakePage(std::string next, bool shown = true) {
        world.Build([&] {
            engine::GameObject* o = world.CreateObject("LoadingPage");
            label = world.CreateObject("Label", o)->AddComponent<engine::ui::Text>();
            bar = world.CreateObject("Bar", o)->AddComponent<engine::ui::Image>();
            bar->type = engine::ui::Image::Type::Filled;
            // The bar starts empty, so any fill a test reads was put there by the page.
            bar->SetFillAmount(0);
            page = o->AddComponent<LoadingAnimation>();
            page->LoadingText = label;
            page->loadingBar = bar;
            page->nextSceneName = std::move(next);
            // The page is hidden inside the build, after its fields are wired, so a page made with
            // `shown` false is already off when the build ends.
            o->SetActive(shown);
        });
    }
    // Each change of the label with the unscaled time it first showed, over `seconds`.
    std::vector<std::pair<double, std::string>> LabelChanges(double seconds) {
        std::vector<std::pair<double, std::string>> changes;
        const double start = world.time.UnscaledNow();
        // The text present at the start is the baseline and is not reported; only later
        // differences are.
        std::string last = label->GetText();
        // The small slack keeps rounding in the summed clock from adding a step: 2.1 s is meant to
        // be 210 steps.
        while (world.time.UnscaledNow() < start + seconds - 1e-9) {
            world.Step(kDt);
            if (label->GetText() != last) {
                last = label->GetText();
                changes.emplace_back(world.time.UnscaledNow() - start, last);
            }
        }
        return changes;
    }
};

TEST_F(LoadingAnimationTest, LabelCyclesEveryFifthOfASecondWithALongerLastStep) {
    MakePage("");
    const auto changes = LabelChanges(2.1);
    // The first frame starts the cycle; its first step waits for a later frame.
    const std::vector<std::pair<double, std::string>> expected = {
        {0.02, "Loading"},  {0.22, "Loading."},  {0.42, "Loading.."},  {0.62, "Loading..."}, {1.03, "Loading"},
        {1.23, "Loading."}, {1.43, "Loading.."}, {1.63, "Loading..."}, {2.04, "Loading"},
    };
    // The sizes must agree before the loop uses the same index in both lists.
    ASSERT_EQ(changes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // Each time may be off by one step. The expected list holds three gaps of 0.2 s and then
        // one of about 0.41 s, from 0.62 to 1.03.
        EXPECT_NEAR(changes[i].first, expected[i].first, kDt + 1e-6);
        EXPECT_EQ(changes[i].second, expected[i].second);
    }
}

TEST_F(LoadingAnimationTest, LoadsTheNamedSceneOnce4Point95SecondsAfterShowing) {
    MakePage("InGame1");
    double loadedAt = -1;
    // The limit of 6 s ends the loop even if the scene never loads; loadedAt then stays -1 and
    // fails the check below.
    while (world.time.UnscaledNow() < 6 && loadedAt < 0) {
        world.Step(kDt);
        // The bar is read only while the old scene is active, because the load destroys the page
        // and the pointer with it.
        if (world.ActiveSceneName() == "InGame1") loadedAt = world.time.UnscaledNow();
        else EXPECT_LT(bar->FillAmount(), 0.99f);
    }
    EXPECT_NEAR(loadedAt, 4.95, 1.5 * kDt);
    EXPECT_NE(world.Find("Level"), nullptr);
    EXPECT_EQ(world.Find("LoadingPage"), nullptr);  // the page went with the old scene
}

TEST_F(LoadingAnimationTest, BarFollowsTheScaledClock) {
    MakePage("InGame1");
    StepSeconds(1, kDt);
    // The bar gains 0.2 a second, so it reaches 0.99 after 4.95 s, the moment of the load. Here
    // one second at full speed gives 0.2, three at scale 0 add nothing, and two at half speed add
    // another 0.2.
    EXPECT_NEAR(bar->FillAmount(), 0.2f, 0.003f);
    world.SetTimeScale(0);
    StepSeconds(3, kDt);
    EXPECT_NEAR(bar->FillAmount(), 0.2f, 0.003f);
    world.SetTimeScale(0.5f);
    StepSeconds(2, kDt);
    EXPECT_NEAR(bar->FillAmount(), 0.4f, 0.003f);
    EXPECT_EQ(world.ActiveSceneName(), "");
    world.SetTimeScale(1);
}

TEST_F(LoadingAnimationTest, WithoutANameTheBarStopsFullAndTheLabelKeepsCycling) {
    MakePage("");
    StepSeconds(6, kDt);
    // The request is marked as made even with an empty name, though no scene becomes active.
    EXPECT_TRUE(page->LoadRequested());
    const float fill = bar->FillAmount();
    EXPECT_GE(fill, 0.99f);
    EXPECT_LT(fill, 0.995f);  // stopped where it crossed, not filled on
    const auto changes = LabelChanges(2);
    // A cycle has four changes and lasts about a second, so two seconds hold eight.
    EXPECT_EQ(changes.size(), 8u);
    EXPECT_EQ(bar->FillAmount(), fill);
    EXPECT_EQ(world.ActiveSceneName(), "");
}

TEST_F(LoadingAnimationTest, AnUnknownSceneIsAskedForOnce) {
    MakePage("NoSuchScene");
    testing_support::LogCapture log;
    // The bar fills after about 5 s, which leaves some 3 s in which a repeated request would log
    // further errors.
    StepSeconds(8, kDt);
    EXPECT_TRUE(page->LoadRequested());
    EXPECT_EQ(log.CountAtLeast(spdlog::level::err), 1u);
    EXPECT_TRUE(log.Contains("NoSuchScene"));
}

TEST_F(LoadingAnimationTest, HidingStopsTheCycleAndShowingAgainKeepsTheBarWithoutRestartingIt) {
    MakePage("", false);
    page->gameObject().SetActive(true);
    // At 0.3 s the label has passed its change at about 0.22 s and not yet reached the one at
    // about 0.42 s.
    StepSeconds(0.3, kDt);
    EXPECT_EQ(label->GetText(), "Loading.");
    const float fill = bar->FillAmount();
    EXPECT_GT(fill, 0.05f);

    page->gameObject().SetActive(false);
    StepSeconds(1, kDt);
    EXPECT_EQ(bar->FillAmount(), fill);
    page->gameObject().SetActive(true);
    const auto changes = LabelChanges(2);
    EXPECT_TRUE(changes.empty());  // the first-frame moment ran once: no new cycle
    EXPECT_EQ(label->GetText(), "Loading.");
    // Two more seconds at 0.2 a second add 0.4 to the fill kept from before the page was hidden.
    EXPECT_NEAR(bar->FillAmount(), fill + 0.4f, 0.003f);
}

}  // namespace
