/*
 * Checks fades and keyed value tweens by starting them, stepping simulated time and reading the
 * colour or number they write. The world and the tween system come from the shared fixture. The
 * rule under test is who replaces whom: a new tween takes over from an older one on the same
 * component or key, starting at the value reached so far, while tweens on other components or keys
 * carry on.
 */
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "engine/ui/Image.h"

using namespace engine;
using namespace engine::tween;

namespace {

// Stands in for a UI image: anything with Color() / SetColor() can be faded.
class TintedPicture : public Component {
public:
    Vec4 Color() const { return color; }
    void SetColor(const Vec4& c) {
        color = c;
        if (writes) ++*writes;
    }
    Vec4 color{0.2f, 0.4f, 0.6f, 1};
    int* writes = nullptr;  // outside the component, so a test can count after it is gone
};

// Member order matters: bg is added to bgObject, so bgObject has to be declared and built first.
class FadeTest : public tween_test::TweenFixture {
protected:
    GameObject& bgObject = Make("bg");
    TintedPicture& bg = *bgObject.AddComponent<TintedPicture>();
};

TEST_F(FadeTest, ZeroDurationSetsTheAlphaAtOnceAndKeepsTheTint) {
    FadeAlpha(bg, 0, 0);
    EXPECT_EQ(bg.color, Vec4(0.2f, 0.4f, 0.6f, 0));
}

TEST_F(FadeTest, ANewFadeTakesOverFromTheAlphaReachedSoFar) {
    FadeAlpha(bg, 0, 0, true);
    FadeAlpha(bg, 1, 1, true);
    StepSeconds(0.5);
    EXPECT_NEAR(bg.color.w, 0.5f, 1e-3f);
    // The new fade starts from 0.5, not from 1, so half of its one second brings the alpha to
    // 0.25.
    FadeAlpha(bg, 0, 1, true);  // reverses before the fade in completed
    StepSeconds(0.5);
    EXPECT_NEAR(bg.color.w, 0.25f, 1e-3f);
    StepSeconds(0.5);
    EXPECT_NEAR(bg.color.w, 0, 1e-5f);
    StepSeconds(0.5);
    EXPECT_NEAR(bg.color.w, 0, 1e-5f);  // the first fade does not come back
    EXPECT_EQ(tweens.Count(), 0u);
    EXPECT_FLOAT_EQ(bg.color.x, 0.2f);
}

// The last argument of FadeAlpha selects the unscaled clock; left out, the fade follows game time.
TEST_F(FadeTest, AnUnscaledFadeRunsWhilePausedAScaledOneWaits) {
    GameObject& otherObject = Make("other");
    TintedPicture& other = *otherObject.AddComponent<TintedPicture>();
    FadeAlpha(bg, 0, 0, true);
    FadeAlpha(other, 0, 0);
    world.SetTimeScale(0);
    FadeAlpha(bg, 1, 1, true);
    FadeAlpha(other, 1, 0.5f);
    StepSeconds(1);
    EXPECT_NEAR(bg.color.w, 1, 1e-5f);
    EXPECT_FLOAT_EQ(other.color.w, 0);
    world.SetTimeScale(1);
    // The paused second did not count for this fade, so 0.25 s of its 0.5 s gives half alpha.
    StepSeconds(0.25);
    EXPECT_NEAR(other.color.w, 0.5f, 1e-3f);
}

// Replacement goes by component. If it went by object, the second fade would stop the first and bg
// would keep its alpha.
TEST_F(FadeTest, FadesOfDifferentImagesOnOneObjectRunSideBySide) {
    TintedPicture& second = *bgObject.AddComponent<TintedPicture>();
    FadeAlpha(bg, 0, 1);
    FadeAlpha(second, 0.5f, 1);
    StepSeconds(1);
    EXPECT_NEAR(bg.color.w, 0, 1e-5f);
    EXPECT_NEAR(second.color.w, 0.5f, 1e-5f);
}

TEST_F(FadeTest, AFadeWhoseImageWasRemovedEndsQuietly) {
    int writes = 0;
    bg.writes = &writes;
    FadeAlpha(bg, 0, 1);
    StepSeconds(0.5);
    const int writesBefore = writes;
    // Proves the fade was really writing before the removal, otherwise the equal counts below
    // would mean nothing.
    EXPECT_GT(writesBefore, 0);
    // The reference bg dangles from here on, so only the outside counter may be read.
    world.DestroyImmediate(&bg);  // the object stays
    StepSeconds(1);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(tweens.Count(), 0u);
}

// The address passed as second argument is the key. The first tween has a at 5 after half a
// second; the replacement heads from 5 to 0 and is at 2.5 half a second later.
TEST_F(FadeTest, ValueToOfOneKeyTakesOverAndOfAnotherKeyDoesNot) {
    float a = 0, b = 0;
    auto toA = [&](float target) {
        return ValueTo(
            bgObject, &a, [&] { return a; }, [&](float v) { a = v; }, target, {.duration = 1});
    };
    const TweenId first = toA(10);
    ValueTo(
        bgObject, &b, [&] { return b; }, [&](float v) { b = v; }, 4, {.duration = 1});
    StepSeconds(0.5);
    toA(0);
    EXPECT_FALSE(tweens.IsRunning(first));
    StepSeconds(0.5);
    EXPECT_NEAR(a, 2.5f, 1e-3f);
    EXPECT_NEAR(b, 4, 1e-5f);
}

TEST_F(FadeTest, AUiImageFadesThroughItsColour) {
    GameObject& panel = Make("Bg");
    auto& image = *panel.AddComponent<ui::Image>();
    image.SetColor(Vec4(0.1f, 0.2f, 0.3f, 1));
    FadeAlpha(image, 0, 0);  // the popup entrance: transparent at once, then in over 0.5 s
    EXPECT_FLOAT_EQ(image.Color().w, 0);
    FadeAlpha(image, 1, 0.5f);
    StepSeconds(0.25);
    EXPECT_NEAR(image.Color().w, 0.5f, 1e-3f);
    StepSeconds(0.25);
    // Exact equality: the tint must come through untouched and the alpha must land on 1, not
    // merely near it.
    EXPECT_EQ(image.Color(), Vec4(0.1f, 0.2f, 0.3f, 1));
}

}  // namespace
