/*
 * Turns pointer events into press and hover state, from which the tint is worked out on demand,
 * and raises onClick only while the button and the enabled groups above it allow it. Down and up
 * keep a count of held pointers, while enter and exit say whether a press still lies over the
 * button.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

bool Button::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at the button's own object, so a CanvasGroup beside it counts too.
    for (const Transform* t = &transform(); t; t = t->Parent())
        for (const auto& c : t->gameObject().Components())
            if (auto* g = ComponentCast<CanvasGroup>(c.get()); g && g->Enabled() && !g->interactable) return false;
    return true;
}

void Button::Press() {
    if (!IsInteractable() || !IsActiveAndEnabled()) return;
    if (auto* ui = world().GetSystem<UiSystem>()) ui->SetSelected(&gameObject());
    onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent&) {
    ++pressCount_;
    hoveredWhilePressed_ = true;
}

void Button::OnPointerUp(const PointerEvent&) {
    // An up can arrive after OnDisable cleared the count; it must not go negative.
    if (pressCount_ > 0) --pressCount_;
}

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerEnter(const PointerEvent& e) {
    if (e.pointerId < 0) hovered_ = true;
    hoveredWhilePressed_ = true;
}

void Button::OnPointerExit(const PointerEvent& e) {
    if (e.pointerId < 0) hovered_ = false;
    hoveredWhilePressed_ = false;
}

void Button::OnDisable() {
    pressCount_ = 0;
    hovered_ = hoveredWhilePressed_ = focused_ = false;
}

Vec4 Button::CurrentTint() const {
    if (!IsInteractable()) return colors.disabled;
    if (IsPressed()) return colors.pressed;
    if (IsHighlighted()) return colors.highlighted;
    return colors.normal;
}

void Button::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) g = gameObject().GetComponent<Graphic>();
    if (g) g->SetStateTint(CurrentTint());
}

}  // namespace engine::ui
