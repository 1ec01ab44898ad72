#pragma once
// Pointer events handed to functions, for a scene builder that wires a drag area without a class.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

class PointerCallbacks : public Component, public PointerHandler {
public:
    using Callback = std::function<void(const PointerEvent&)>;
    Callback onDown, onUp, onClick, onDrag, onEnter, onExit;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
};

}  // namespace engine::ui
