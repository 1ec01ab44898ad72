/*
 * Turns a time fraction into a progress fraction with one formula per curve; the only state is the
 * punch peak, computed on first use. Helpers hold the power, bounce and punch shapes, and Evaluate
 * picks among them. One name table serves both directions: EaseFromName searches it and EaseName
 * indexes it, so a new curve needs an enumerator, a row at the same position and a case in
 * Evaluate.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace engine::tween {
namespace {

constexpr float kPi = 3.14159265358979f;

// The names view string literals, so the views EaseName hands out stay valid for the whole run.
struct NamedEase {
    std::string_view name;
    Ease ease;
};

// In the enum's order, so EaseName can index it.
constexpr std::array kNames{
    NamedEase{"linear", Ease::linear},
    NamedEase{"easeInQuad", Ease::easeInQuad},
    NamedEase{"easeOutQuad", Ease::easeOutQuad},
    NamedEase{"easeInOutQuad", Ease::easeInOutQuad},
    NamedEase{"easeInCubic", Ease::easeInCubic},
    NamedEase{"easeOutCubic", Ease::easeOutCubic},
    NamedEase{"easeInOutCubic", Ease::easeInOutCubic},
    NamedEase{"easeInQuart", Ease::easeInQuart},
    NamedEase{"easeOutQuart", Ease::easeOutQuart},
    NamedEase{"easeInOutQuart", Ease::easeInOutQuart},
    NamedEase{"easeInQuint", Ease::easeInQuint},
    NamedEase{"easeOutQuint", Ease::easeOutQuint},
    NamedEase{"easeInOutQuint", Ease::easeInOutQuint},
    NamedEase{"easeInSine", Ease::easeInSine},
    NamedEase{"easeOutSine", Ease::easeOutSine},
    NamedEase{"easeInOutSine", Ease::easeInOutSine},
    NamedEase{"easeInExpo", Ease::easeInExpo},
    NamedEase{"easeOutExpo", Ease::easeOutExpo},
    NamedEase{"easeInOutExpo", Ease::easeInOutExpo},
    NamedEase{"easeInCirc", Ease::easeInCirc},
    NamedEase{"easeOutCirc", Ease::easeOutCirc},
    NamedEase{"easeInOutCirc", Ease::easeInOutCirc},
    NamedEase{"easeInBack", Ease::easeInBack},
    NamedEase{"easeOutBack", Ease::easeOutBack},
    NamedEase{"easeInOutBack", Ease::easeInOutBack},
    NamedEase{"easeInBounce", Ease::easeInBounce},
    NamedEase{"easeOutBounce", Ease::easeOutBounce},
    NamedEase{"easeInOutBounce", Ease::easeInOutBounce},
    NamedEase{"easeInElastic", Ease::easeInElastic},
    NamedEase{"easeOutElastic", Ease::easeOutElastic},
    NamedEase{"easeInOutElastic", Ease::easeInOutElastic},
    NamedEase{"spring", Ease::spring},
    NamedEase{"punch", Ease::punch},
};
// Catches a missing row but not two swapped ones. It also relies on punch being the last
// enumerator: new curves go before it.
static_assert(kNames.size() == static_cast<size_t>(Ease::punch) + 1);

// Power curves: in t^n, out its mirror, in-out the two halves joined at 0.5.
float PowIn(float t, float n) { return std::pow(t, n); }
float PowOut(float t, float n) { return 1 - std::pow(1 - t, n); }
float PowInOut(float t, float n) {
    return t < 0.5f ? std::pow(2.0f, n - 1) * std::pow(t, n) : 1 - std::pow(-2 * t + 2, n) / 2;
}

float BounceOut(float t) {
    // Four parabolic hops of shrinking height, the last one landing at t = 1.
    constexpr float k = 7.5625f;
    // k is d squared, so the first arc reaches 1 at t = 1/d, about 0.36. Each later arc is centred
    // between its two limits and raised so that it meets 1 at both: the second dips to 0.75 and
    // its edges add k * (0.5/d)^2 = 0.25.
    constexpr float d = 2.75f;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

constexpr float kBack = 1.70158f;  // about a 10% overshoot
constexpr float kBackInOut = kBack * 1.525f;

// A damped oscillation about 0 that starts and ends at exactly 0: sin(4πt) vanishes at t = 1.
float PunchRaw(float t) { return std::sin(4 * kPi * t) * (1 - t) * (1 - t); }

// Normalise so the first swing reaches exactly the punch amount.
float PunchPeak() {
    // Takes the highest of 1001 samples, about 0.78 near t = 0.11. Later swings are damped
    // further, so the maximum belongs to the first one.
    float peak = 0;
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, PunchRaw(i / 1000.0f));
    return peak;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // The formulas rely on this range: beyond 1 the circular curves would take the root of a
    // negative number and spring a fractional power of one. The result is not clamped, so
    // overshoot survives. TweenSystem::Apply passes an eased time into punch, and there an
    // overshoot past 1 is cut to 1, where the punch is back at rest.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::linear: return t;
        case Ease::easeInQuad: return PowIn(t, 2);
        case Ease::easeOutQuad: return PowOut(t, 2);
        case Ease::easeInOutQuad: return PowInOut(t, 2);
        case Ease::easeInCubic: return PowIn(t, 3);
        case Ease::easeOutCubic: return PowOut(t, 3);
        case Ease::easeInOutCubic: return PowInOut(t, 3);
        case Ease::easeInQuart: return PowIn(t, 4);
        case Ease::easeOutQuart: return PowOut(t, 4);
        case Ease::easeInOutQuart: return PowInOut(t, 4);
        case Ease::easeInQuint: return PowIn(t, 5);
        case Ease::easeOutQuint: return PowOut(t, 5);
        case Ease::easeInOutQuint: return PowInOut(t, 5);
        case Ease::easeInSine: return 1 - std::cos(t * kPi / 2);
        case Ease::easeOutSine: return std::sin(t * kPi / 2);
        case Ease::easeInOutSine: return -(std::cos(kPi * t) - 1) / 2;
        // The exponential curves never reach their ends by themselves: pin them.
        case Ease::easeInExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        // Without the pin the curve would end at 1 - 2^-10, about 0.999, and a tween would stop
        // just short of its end value.
        case Ease::easeOutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::easeInOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            // Both halves give 0.5 at the middle, where the exponent is 0: 1/2 and (2 - 1)/2.
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::easeInCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::easeOutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::easeInOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        // The square term wins early on: the curve dips to about -0.1 near t = 0.42 and turns
        // positive only past t = 0.63.
        case Ease::easeInBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::easeOutBack: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        // The larger constant deepens the overshoot, since each half is scaled down by 2. At u = 1
        // both branches give 0.5.
        case Ease::easeInOutBack: {
            const float u = 2 * t;
            return t < 0.5f ? u * u * ((kBackInOut + 1) * u - kBackInOut) / 2
                            : ((u - 2) * (u - 2) * ((kBackInOut + 1) * (u - 2) + kBackInOut) + 2) / 2;
        }
        // The out curve turned round in both time and value, so the small hops come first.
        case Ease::easeInBounce: return 1 - BounceOut(1 - t);
        case Ease::easeOutBounce: return BounceOut(t);
        case Ease::easeInOutBounce: return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
        // The wave repeats every 0.3 of t. The 10.75 sets its phase so that the sine is -1 at t =
        // 1 and the formula meets the pinned 1; at t = 0 it would leave a small remainder, hence
        // the pin.
        case Ease::easeInElastic: {
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            constexpr float c = 2 * kPi / 3;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * c);
        }
        case Ease::easeOutElastic: {
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            constexpr float c = 2 * kPi / 3;
            // The phase 0.75 makes the sine -1 at t = 0, which cancels the added 1. At t = 0.15
            // the value is already about 1.35.
            return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * c) + 1;
        }
        case Ease::easeInOutElastic: {
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            // With a period of 4.5 the sine is -1 at t = 0.5, so both halves give 0.5 there.
            constexpr float c = 2 * kPi / 4.5f;
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                            : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
        }
        case Ease::spring:
            // Rushes past the end (about 28% at t = 0.4), swings back under it, settles exactly at 1.
            return 1 - std::pow(1 - t, 2.5f) * std::cos(2.5f * kPi * t);
        case Ease::punch: {
            // A function-local static, so the sampling runs once and not on each evaluation.
            static const float peak = PunchPeak();
            return PunchRaw(t) / peak;
        }
    }
    // Reached only by a value outside the enum, which then behaves as linear, the name EaseName
    // gives it too.
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    auto same = [](std::string_view a, std::string_view b) {
        // The sizes must be compared first: this form of std::equal reads as many characters from
        // b as a has.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // tolower is undefined for negative values other than EOF, which a plain char
                   // can hold for non-ASCII text; hence the casts.
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (const NamedEase& n : kNames)
        if (same(n.name, name)) return n.ease;
    // An unknown name is reported rather than replaced, so the caller picks the fallback.
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    // A negative value would turn into a huge index here, so the one upper bound check covers both
    // ends.
    const auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i].name : std::string_view{"linear"};
}

}  // namespace engine::tween
