#pragma once
// A pressable element: press and release over it raises onClick, unless it (or an opacity group
// above it) is not interactable. Its target graphic is tinted for hover, press and disabled looks.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

struct ButtonColors {
    Vec4 normal{1, 1, 1, 1};
    Vec4 highlighted{1.06f, 1.06f, 1.06f, 1};  // hover, keyboard focus
    Vec4 pressed{0.82f, 0.82f, 0.82f, 1};
    Vec4 disabled{0.62f, 0.64f, 0.68f, 0.9f};  // dimmed, not see-through: a muddy mix reads badly
};

class Button : public Component, public PointerHandler {
public:
    UiEvent onClick;
    bool interactable = true;
    ButtonColors colors;
    // The graphic that shows the state; the first Graphic on the object when not set.
    Ref<Graphic> targetGraphic;

    // Own flag and every opacity group above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressCount_ > 0 && hoveredWhilePressed_; }
    bool IsHeld() const { return pressCount_ > 0; }  // pressed, wherever the pointer is now
    bool IsHighlighted() const { return hovered_ || focused_; }

    // A click from code or the keyboard: selects this button and raises onClick when interactable.
    void Press();

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;

    // The tint the current state gives (applied each frame by the UI system).
    Vec4 CurrentTint() const;
    void ApplyTint();

protected:
    void OnDisable() override;

private:
    friend class UiSystem;
    int pressCount_ = 0;
    bool hovered_ = false;
    bool hoveredWhilePressed_ = false;
    bool focused_ = false;
};

}  // namespace engine::ui
