/*
 * Checks the easing curves as plain functions, with no game world: Evaluate takes a curve and a
 * time from 0 to 1 and returns a progress value. A table of exact points pins down individual
 * formulas. Sampling loops then check the shape of curves that leave the 0 to 1 range, and loops
 * over the whole enum check the end values and the name lookup. No state is shared, so the tests
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using engine::tween::Ease;
using engine::tween::EaseFromName;
using engine::tween::EaseName;
using engine::tween::Evaluate;

namespace {

// Holds only while punch is the last enumerator and the values run from 0 without gaps. A curve
// added after punch would be skipped by the loops below.
constexpr int kEaseCount = static_cast<int>(Ease::punch) + 1;

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// EasePoint. Without it, parameters would be printed as raw bytes.
void PrintTo(const EasePoint& p, std::ostream* os) { *os << EaseName(p.ease) << " at " << p.t; }

class EaseAtPoint : public ::testing::TestWithParam<EasePoint> {};

TEST_P(EaseAtPoint, MatchesTheCurve) {
    const EasePoint& p = GetParam();
    EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-4f) << EaseName(p.ease) << " at " << p.t;
}

// Values worked out by hand from each curve's definition.
INSTANTIATE_TEST_SUITE_P(
    KnownPoints, EaseAtPoint,
    ::testing::Values(EasePoint{Ease::linear, 0.5f, 0.5f}, EasePoint{Ease::linear, 0.25f, 0.25f},
                      EasePoint{Ease::easeInQuad, 0.5f, 0.25f}, EasePoint{Ease::easeOutQuad, 0.5f, 0.75f},
                      EasePoint{Ease::easeInOutQuad, 0.25f, 0.125f}, EasePoint{Ease::easeInOutQuad, 0.5f, 0.5f},
                      EasePoint{Ease::easeInCubic, 0.5f, 0.125f}, EasePoint{Ease::easeOutCubic, 0.5f, 0.875f},
                      EasePoint{Ease::easeInQuart, 0.5f, 0.0625f}, EasePoint{Ease::easeOutQuint, 0.5f, 0.96875f},
                      EasePoint{Ease::easeInOutQuint, 0.75f, 0.984375f}, EasePoint{Ease::easeInSine, 0.5f, 0.292893f},
                      EasePoint{Ease::easeOutSine, 0.5f, 0.707107f}, EasePoint{Ease::easeInOutSine, 0.5f, 0.5f},
                      EasePoint{Ease::easeInExpo, 0.5f, 0.03125f}, EasePoint{Ease::easeOutExpo, 0.5f, 0.96875f},
                      EasePoint{Ease::easeInOutExpo, 0.5f, 0.5f}, EasePoint{Ease::easeInCirc, 0.5f, 0.133975f},
                      EasePoint{Ease::easeOutCirc, 0.5f, 0.866025f}, EasePoint{Ease::easeInOutCirc, 0.25f, 0.0669873f},
                      EasePoint{Ease::easeInOutCirc, 0.5f, 0.5f}, EasePoint{Ease::easeInOutCirc, 0.75f, 0.933013f},
                      EasePoint{Ease::easeInBack, 0.5f, -0.0876975f}, EasePoint{Ease::easeOutBack, 0.5f, 1.0876975f},
                      EasePoint{Ease::easeInOutBack, 0.5f, 0.5f}, EasePoint{Ease::easeOutBounce, 0.5f, 0.765625f},
                      EasePoint{Ease::easeInBounce, 0.5f, 0.234375f}, EasePoint{Ease::easeInOutBounce, 0.5f, 0.5f},
                      EasePoint{Ease::easeOutElastic, 0.5f, 1.015625f},
                      EasePoint{Ease::easeInElastic, 0.5f, -0.015625f},
                      // Out-of-range times are clamped.
                      EasePoint{Ease::easeOutBack, -1, 0}, EasePoint{Ease::easeInQuad, 2, 1}));

// Punch is the exception because it describes an excursion: it leaves 0 and comes back to 0.
TEST(Ease, EveryCurveButPunchRunsFromZeroToOne) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        const float endValue = ease == Ease::punch ? 0.0f : 1.0f;
        // The tolerance matters for the exponential curves. 2^(10(t-1)) fits easeInExpo's 0.03125
        // at 0.5 but gives about 0.001 at 0, which would fail here.
        EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-6f) << EaseName(ease);
        EXPECT_NEAR(Evaluate(ease, 1), endValue, 1e-5f) << EaseName(ease);
    }
}

TEST(Ease, EaseOutBackOvershootsByAboutTenPercent) {
    float peak = 0;
    // Steps of 0.001 are fine enough to land close to the true top, which lies between the coarse
    // points of the table.
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Evaluate(Ease::easeOutBack, i / 1000.0f));
    EXPECT_GT(peak, 1.09f);
    EXPECT_LT(peak, 1.11f);
}

TEST(Ease, SpringOvershootsThenSettlesAtOne) {
    float peak = 0;
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Evaluate(Ease::spring, i / 1000.0f));
    EXPECT_GT(peak, 1.1f);
    EXPECT_LT(peak, 1.5f);
    // Repeated float addition may step just past 1 and skip the end point, so the exact landing
    // has its own check below.
    for (float t = 0.9f; t <= 1.0f; t += 0.01f) EXPECT_NEAR(Evaluate(Ease::spring, t), 1, 0.02f) << t;
    EXPECT_FLOAT_EQ(Evaluate(Ease::spring, 1), 1);
}

TEST(Ease, PunchSwingsOutToOneAndBackBothWays) {
    // Both start at the rest value 0, so the trough check passes only if the curve really goes
    // negative.
    float peak = 0, trough = 0;
    for (int i = 0; i <= 1000; ++i) {
        const float v = Evaluate(Ease::punch, i / 1000.0f);
        peak = std::max(peak, v);
        trough = std::min(trough, v);
    }
    EXPECT_NEAR(peak, 1, 1e-3f);
    EXPECT_LT(trough, -0.2f);  // swings back past the start before settling
    EXPECT_NEAR(Evaluate(Ease::punch, 0.95f), 0, 0.05f);
}

TEST(Ease, NamesRoundTripAndIgnoreCase) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        // Going through every enumerator also catches two curves that share a name, since the
        // second would come back as the first.
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease) << EaseName(ease);
    }
    EXPECT_EQ(EaseFromName("easeInOutCirc"), Ease::easeInOutCirc);
    EXPECT_EQ(EaseFromName("SPRING"), Ease::spring);
    EXPECT_EQ(EaseFromName("linear"), Ease::linear);
    EXPECT_EQ(EaseFromName("easeOutBack"), Ease::easeOutBack);
    EXPECT_FALSE(EaseFromName("easeSideways").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
    // One letter too many must fail, so a lookup that only compares prefixes is not enough.
    EXPECT_FALSE(EaseFromName("linearr").has_value());
}

}  // namespace
