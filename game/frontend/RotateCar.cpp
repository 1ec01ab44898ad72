/*
 * Turns the car shown on the car page, by itself and with the finger: the pointer events only
 * start and stop a drag, and Update does the turning.
 */
#include "game/frontend/RotateCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/frontend/CarSelection.h"

namespace game {

using engine::Vec3;

// The pointer with y growing upwards, so a finger moved right or up turns the car the same way.
Vec3 RotateCar::Pointer() const {
    const engine::Vec2 p = world().input.PointerPosition();
    return {p.x, -p.y, 0};
}

void RotateCar::Start() {
    _sensitivity = 0.4f;
    _rotation = Vec3(0);
}

void RotateCar::OnPointerDown(const engine::ui::PointerEvent&) {
    _isRotating = true;
    _mouseReference = Pointer();
}

void RotateCar::OnPointerUp(const engine::ui::PointerEvent&) { _isRotating = false; }

void RotateCar::Update() {
    // Looked up afresh each frame, so no pointer to an earlier car survives when the page is gone
    // or the index is out of range.
    target = nullptr;
    const auto& page = CarSelection::_instance();
    if (!page.IsValid()) return;
    const auto& models = page->myVehicle;
    const int i = page->vehicleIndex;
    if (i < 0 || i >= static_cast<int>(models.size()) || !models[i]) return;
    target = &models[i]->transform;

    const float idle = -rotateSpeed * world().time.DeltaTime();
    target->Rotate(Vec3(0, 1, 0), idle);
    if (_isRotating) {
        const Vec3 now = Pointer();
        _mouseOffset = now - _mouseReference;
        // Both axes add to one turn: 50 pixels right and 10 up give -(50 + 10) × 0.4 = -24
        // degrees.
        _rotation.y = -(_mouseOffset.x + _mouseOffset.y) * _sensitivity;
        target->Rotate(_rotation);
        // Moving the reference makes the next offset cover one frame only; otherwise the whole
        // drag would be applied again every frame.
        _mouseReference = now;
    } else {
        target->Rotate(Vec3(0, 1, 0), idle);
    }
}

}  // namespace game
