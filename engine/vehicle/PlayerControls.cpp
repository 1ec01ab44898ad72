#include "engine/vehicle/PlayerControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/vehicle/OnScreenControls.h"

namespace engine::vehicle {
namespace {

// Throttle and steering add up, so opposite inputs cancel out. The brakes take the stronger of the
// two.
CarInput Combine(const CarInput& a, const CarInput& b) {
    return {std::clamp(a.throttle + b.throttle, -1.0f, 1.0f), std::clamp(a.steer + b.steer, -1.0f, 1.0f),
            std::max(a.brake, b.brake), std::max(a.handbrake, b.handbrake)};
}

// Rescales what lies beyond the dead zone so the output grows from 0 without a jump: with 0.15, a
// reading of 0.575 gives 0.425 / 0.85 = 0.5. deadZone must stay below 1.
float Axis(const Input& in, PadAxis axis, float deadZone) {
    const float v = in.GetPadAxis(axis);
    if (std::fabs(v) < deadZone) return 0;
    return std::clamp((v - std::copysign(deadZone, v)) / (1 - deadZone), -1.0f, 1.0f);
}

}  // namespace

void PlayerControls::SetOnScreenControls(OnScreenControls* controls) { touch_ = controls; }

CarInput PlayerControls::FromKeyboard(const World& world, const KeyBindings& keys) {
    const Input& in = world.input;
    CarInput c;
    if (keys.Held(in, DriveAction::Accelerate)) c.throttle += 1;
    if (keys.Held(in, DriveAction::Reverse)) c.throttle -= 1;
    if (keys.Held(in, DriveAction::SteerLeft)) c.steer -= 1;
    if (keys.Held(in, DriveAction::SteerRight)) c.steer += 1;
    if (keys.Held(in, DriveAction::Handbrake)) c.handbrake = 1;
    return c;
}

CarInput PlayerControls::FromTouch(const OnScreenControls& t) {
    CarInput c;
    c.throttle = (t.gasPressed ? 1.0f : 0.0f) - (t.brakePressed ? 1.0f : 0.0f);
    c.steer = std::clamp((t.rightPressed ? 1.0f : 0.0f) - (t.leftPressed ? 1.0f : 0.0f) + t.wheelSteer, -1.0f, 1.0f);
    c.handbrake = t.handbrakePressed ? 1.0f : 0.0f;
    return c;
}

CarInput PlayerControls::FromGamepad(const World& world) {
    const Input& in = world.input;
    CarInput c;
    c.steer = Axis(in, PadAxis::LeftX, 0.15f);
    c.throttle = Axis(in, PadAxis::TriggerRight, 0.05f) - Axis(in, PadAxis::TriggerLeft, 0.05f);
    if (in.GetPadButton(PadButton::A)) c.throttle = std::max(c.throttle, 1.0f);
    // Tested after A, so holding both buttons gives full reverse.
    if (in.GetPadButton(PadButton::B)) c.throttle = std::min(c.throttle, -1.0f);
    c.handbrake = in.GetPadButton(PadButton::X) ? 1.0f : 0.0f;
    return c;
}

void PlayerControls::ReleasePedals() {
    latched_ = 0;
    gasWasDown_ = brakeWasDown_ = true;
}

OnScreenControls* PlayerControls::Touch(World& world, const ControlSettings& settings) {
    if (settings.controlType != ControlSettings::kMobile) return nullptr;
    if (!touch_.IsValid() || !touch_->gameObject().ActiveInHierarchy())
        touch_ = world.FindObjectOfType<OnScreenControls>();
    OnScreenControls* t = touch_.Get();
    return t && t->IsActiveAndEnabled() ? t : nullptr;
}

float PlayerControls::Latch(const World& world, const ControlSettings& settings, const OnScreenControls* touch) {
    const Input& in = world.input;
    const auto down = [&](DriveAction action) {
        return settings.keys.Held(in, action) || settings.keys.Pressed(in, action);
    };
    const bool gas = down(DriveAction::Accelerate) || (touch && touch->gasPressed);
    const bool brake = down(DriveAction::Reverse) || (touch && touch->brakePressed);
    // A press of a pedal latches it, or lets it go when it was latched; the other pedal takes over.
    // Presses are followed with toggling off too, so a pedal held when it comes on latches only at
    // its next press.
    if (!settings.pedalToggle) {
        latched_ = 0;
    } else {
        if (gas && !gasWasDown_) latched_ = latched_ == 1 ? 0 : 1;
        if (brake && !brakeWasDown_) latched_ = latched_ == -1 ? 0 : -1;
    }
    gasWasDown_ = gas;
    brakeWasDown_ = brake;
    return static_cast<float>(latched_);
}

void PlayerControls::Observe(World& world, const ControlSettings& settings) {
    Latch(world, settings, Touch(world, settings));
}

CarInput PlayerControls::Read(World& world, const ControlSettings& settings) {
    CarInput keys = FromKeyboard(world, settings.keys);
    OnScreenControls* touch = Touch(world, settings);
    CarInput onScreen = touch ? FromTouch(*touch) : CarInput{};
    const float latched = Latch(world, settings, touch);
    if (settings.pedalToggle) {
        keys.throttle = latched;
        onScreen.throttle = 0;
    }
    CarInput c = Combine(keys, FromGamepad(world));
    if (touch) c = Combine(c, onScreen);
    if (settings.autoThrottle && c.throttle >= 0) c.throttle = 1;
    return c;
}

}  // namespace engine::vehicle
