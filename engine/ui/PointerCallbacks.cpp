/*
 * Forwards pointer events to the std::function set for each kind. A callback left empty is
 * skipped, since calling an empty std::function throws, so a builder sets just the ones it needs.
 */
#include "engine/ui/PointerCallbacks.h"

namespace engine::ui {

void PointerCallbacks::OnPointerDown(const PointerEvent& e) {
    if (onDown) onDown(e);
}
void PointerCallbacks::OnPointerUp(const PointerEvent& e) {
    if (onUp) onUp(e);
}
void PointerCallbacks::OnPointerClick(const PointerEvent& e) {
    if (onClick) onClick(e);
}
void PointerCallbacks::OnPointerEnter(const PointerEvent& e) {
    if (onEnter) onEnter(e);
}
void PointerCallbacks::OnPointerExit(const PointerEvent& e) {
    if (onExit) onExit(e);
}
void PointerCallbacks::OnDrag(const PointerEvent& e) {
    if (onDrag) onDrag(e);
}

}  // namespace engine::ui
