#pragma once
// A button that answers a touch: on press it bounces in scale and clicks.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace game {

class ButtonTouchFeel : public engine::Component, public engine::ui::PointerHandler {
public:
    static constexpr float kPunch = 0.5f;  // scale overshoot on x and y
    static constexpr float kPunchSeconds = 0.5f;

    void OnPointerDown(const engine::ui::PointerEvent& e) override;
};

}  // namespace game
