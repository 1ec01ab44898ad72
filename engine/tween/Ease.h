#pragma once
// Easing curves: the Penner set plus spring and punch. Evaluate maps a tween's time fraction
// (clamped to [0, 1]) to its progress fraction; every curve but punch goes from 0 to 1, Back and
// Elastic overshoot on the way, punch starts and ends at 0 (a shake about the start value).
#include <optional>
#include <string_view>

namespace engine::tween {

enum class Ease {
    linear,
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    spring,
    punch,
};

float Evaluate(Ease ease, float t);

// Scene data names an ease as text ("easeInOutCirc", "spring", "linear"); matching ignores case.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine::tween
