/*
 * Turns a finger's movement round the wheel's centre into a steering value from -1 to 1. A press
 * records the finger's angle and the current turn, each drag sets the turn from that pair, and
 * release or disabling returns it to 0. These changes all go through SetTurn, which keeps the
 * turn, the car's controls and the drawn grip in step.
 */
#include "game/scenes/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ShapeArt.h"
#include "engine/vehicle/OnScreenControls.h"
#include "game/frontend/Widgets.h"

namespace game {

namespace {

constexpr float kDegrees = 180.0f / 3.14159265f;

// Brings an angle difference into -180 to 180. A finger going from 170 to -170 degrees crosses the
// bottom, where atan2 jumps: the raw difference is -340, and this makes it the 20 degrees really
// moved.
float Wrap(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

SteeringWheel* SteeringWheel::Build(engine::GameObject* parent, engine::vehicle::OnScreenControls* controls,
                                    engine::ui::Anchor anchor, engine::Vec2 position, float diameter) {
    using engine::ui::Anchor;
    using engine::ui::ShapeArt;
    // A dark rim with a light edge round a lighter hub: reads as a wheel at a glance.
    const engine::Vec4 blue = Theme::BaseColor(ButtonColor::Blue);
    engine::ui::Image* face =
        Widgets::MakeImage(parent, "Steering Wheel", anchor, position, {diameter, diameter},
                           ShapeArt::Circle(diameter, ShapeArt::Shade(blue, -0.2f), ShapeArt::Shade(blue, -0.45f),
                                            diameter * 0.025f, engine::Vec4(1, 1, 1, 0.55f)));
    engine::GameObject* o = &face->gameObject();
    const float hub = diameter * 0.62f, grip = diameter * 0.24f;
    const engine::Vec4 grey = Theme::BaseColor(ButtonColor::White);
    Widgets::MakeImage(
        o, "Hub", Anchor::Center, {0, 0}, {hub, hub},
        ShapeArt::Circle(hub, grey, ShapeArt::Shade(grey, -0.25f), diameter * 0.02f, ShapeArt::Shade(blue, -0.5f)),
        engine::Vec4(1, 1, 1, 0.9f))
        ->raycastTarget = false;
    const engine::Vec4 yellow = Theme::BaseColor(ButtonColor::Yellow);
    engine::ui::Image* knob =
        Widgets::MakeImage(o, "Grip", Anchor::Center, {0, 0}, {grip, grip},
                           ShapeArt::Circle(grip, ShapeArt::Shade(yellow, 0.2f), ShapeArt::Shade(yellow, -0.2f),
                                            diameter * 0.015f, ShapeArt::Shade(yellow, -0.55f)));
    // Like the hub, the grip ignores the pointer, so that presses land on the face, which holds
    // the component.
    knob->raycastTarget = false;
    auto* wheel = o->AddComponent<SteeringWheel>();
    wheel->controls = controls;
    wheel->grip = &knob->gameObject();
    // For a diameter of 240 the hub is 148.8 wide, so the rim runs from 74.4 to 120 and the grip
    // sits at 97.2.
    wheel->gripRadius = (diameter + hub) * 0.25f;  // halfway across the rim
    knob->gameObject().transform.SetLocalPosition({0, wheel->gripRadius, 0});
    return wheel;
}

float SteeringWheel::AngleOf(engine::Vec2 p) const {
    const auto* rt = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!rt) return 0;
    const auto& r = rt->WindowRect();
    const engine::Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // From straight up, clockwise; window y grows downwards.
    return std::atan2(p.x - c.x, c.y - p.y) * kDegrees;
}

void SteeringWheel::OnPointerDown(const engine::ui::PointerEvent& e) {
    grabAngle_ = AngleOf(e.position);
    grabTurn_ = turn_;
}

// Measured from the press, not from the last drag, so errors do not add up. Grabbed at 30 degrees
// and dragged to 75, a straight wheel turns 45 and steers by 0.5.
void SteeringWheel::OnDrag(const engine::ui::PointerEvent& e) {
    SetTurn(grabTurn_ + Wrap(AngleOf(e.position) - grabAngle_));
}

void SteeringWheel::OnPointerUp(const engine::ui::PointerEvent&) { SetTurn(0); }

// Without this, a wheel disabled in mid-drag would leave the car steering.
void SteeringWheel::OnDisable() { SetTurn(0); }

void SteeringWheel::SetTurn(float degrees) {
    turn_ = std::clamp(degrees, -kMaxTurn, kMaxTurn);
    if (controls) controls->SetWheel(turn_ / kMaxTurn);
    if (grip) {
        const float a = turn_ / kDegrees;
        grip->transform.SetLocalPosition({gripRadius * std::sin(a), gripRadius * std::cos(a), 0});
    }
}

}  // namespace game
