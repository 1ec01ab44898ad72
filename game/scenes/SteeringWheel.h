#pragma once
// The on-screen steering wheel of the touch-wheel scheme: a finger dragged round its centre turns it
// up to kMaxTurn degrees each way, and the car steers in proportion; let go, it springs back straight.
// Rotation is not drawn in the UI, so a grip on the rim shows the wheel's turn.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class GameObject;
}
namespace engine::vehicle {
class OnScreenControls;
}

namespace game {

class SteeringWheel : public engine::Component, public engine::ui::PointerHandler {
public:
    static constexpr float kMaxTurn = 90;  // degrees of turn for full steering

    // A wheel of `diameter` canvas units, its face named "Steering Wheel" and its grip "Grip".
    static SteeringWheel* Build(engine::GameObject* parent, engine::vehicle::OnScreenControls* controls,
                                engine::ui::Anchor anchor, engine::Vec2 position, float diameter = 240);

    engine::Ref<engine::vehicle::OnScreenControls> controls;
    engine::Ref<engine::GameObject> grip;  // placed on the rim at the wheel's angle
    float gripRadius = 80;                 // canvas units from the centre

    float Turn() const { return turn_; }  // degrees, positive clockwise (right)

    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnDrag(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e) override;

protected:
    void OnDisable() override;

private:
    void SetTurn(float degrees);
    float AngleOf(engine::Vec2 windowPoint) const;

    float turn_ = 0;
    float grabAngle_ = 0;  // the pointer's angle at the press, so a press anywhere does not jerk it
    float grabTurn_ = 0;
};

}  // namespace game
