#pragma once
// Pointer events on a UI element. A component that also derives from PointerHandler receives them when
// the element, or a child without handlers of its own, is pressed: a drag area, a touch-feel bounce.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

struct PointerEvent {
    int pointerId = -1;            // -1 the mouse, otherwise the touch id
    Vec2 position{0};              // window pixels, origin top-left
    Vec2 delta{0};                 // movement since the last event of this pointer
    Vec2 pressPosition{0};         // where the press began
    GameObject* target = nullptr;  // the object whose handlers receive the event
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}     // to the pressed element, wherever the release is
    virtual void OnPointerClick(const PointerEvent&) {}  // release over the pressed element
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}  // pressed pointer moved
};

}  // namespace engine::ui
