#pragma once
// The drag area over the car page's preview: the shown car turns slowly by itself (20 degrees a
// second when untouched) and follows a finger dragged across the area (0.4 degrees a pixel).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class Transform;
}

namespace game {

class RotateCar : public engine::Component, public engine::ui::PointerHandler {
private:
    float _sensitivity = 0.4f;  // degrees per pixel
    engine::Vec3 _mouseReference{0};
    engine::Vec3 _mouseOffset{0};
    engine::Vec3 _rotation{0};  // only y changes
    bool _isRotating = false;

public:
    engine::Transform* target = nullptr;  // the shown car, refreshed every frame
    float rotateSpeed = 10;               // idle turn, degrees per second (applied twice while untouched)

    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e) override;

    bool IsRotating() const { return _isRotating; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vec3 Pointer() const;
};

}  // namespace game
