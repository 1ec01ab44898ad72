#pragma once
// How one tween runs: its timing, curve, repetition and clock. Designated initialisers read well at
// the call site: `{.duration = 0.5f, .delay = 2, .ease = Ease::easeOutBack}`.
#include <functional>

#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"

namespace engine::tween {

enum class LoopType {
    none,      // play once
    loop,      // start over from the beginning, without end
    pingPong,  // forth and back, without end
};

struct TweenParams {
    float duration = 1;  // seconds of one pass; 0 jumps to the end value (at once when there is no delay)
    float delay = 0;     // seconds before the tween begins, on the same clock as the tween
    Ease ease = Ease::linear;
    LoopType loop = LoopType::none;
    // Position and rotation tweens: world pose, or Space::Self for the pose in the parent's space.
    // Scale is always the local scale.
    Space space = Space::World;
    bool ignoreTimeScale = false;  // run on real time: keeps going while the game is paused
    // Runs once when a tween that plays once reaches its end. Not for cancelled or taken-over tweens,
    // nor for tweens whose object was destroyed.
    std::function<void()> onComplete{};
};

}  // namespace engine::tween
