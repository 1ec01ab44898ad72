#include "engine/vehicle/PlayerControls.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/vehicle/OnScreenControls.h"

namespace engine::vehicle {
namespace {

CarInput Combine(const CarInput& a, const CarInput& b) {
    return {std::clamp(a.throttle + b.throttle, -1.0f, 1.0f), std::clamp(a.steer + b.steer, -1.0f, 1.0f),
            std::max(a.brake, b.brake), std::max(a.handbrake, b.handbrake)};
}

float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis, float deadZone) {
    const float v = SDL_GameControllerGetAxis(pad, axis) / 32767.0f;
    if (std::fabs(v) < deadZone) return 0;
    return std::clamp((v - std::copysign(deadZone, v)) / (1 - deadZone), -1.0f, 1.0f);
}

}  // namespace

PlayerControls::~PlayerControls() {
    if (pad_) SDL_GameControllerClose(pad_);
}

void PlayerControls::SetOnScreenControls(OnScreenControls* controls) { touch_ = controls; }

CarInput PlayerControls::FromKeyboard(const World& world) {
    const Input& in = world.input;
    CarInput c;
    if (in.GetKey(Key::Up) || in.GetKey(Key::W)) c.throttle += 1;
    if (in.GetKey(Key::Down) || in.GetKey(Key::S)) c.throttle -= 1;
    if (in.GetKey(Key::Left) || in.GetKey(Key::A)) c.steer -= 1;
    if (in.GetKey(Key::Right) || in.GetKey(Key::D)) c.steer += 1;
    if (in.GetKey(Key::Space)) c.handbrake = 1;
    return c;
}

CarInput PlayerControls::FromTouch(const OnScreenControls& t) {
    CarInput c;
    c.throttle = (t.gasPressed ? 1.0f : 0.0f) - (t.brakePressed ? 1.0f : 0.0f);
    c.steer = (t.rightPressed ? 1.0f : 0.0f) - (t.leftPressed ? 1.0f : 0.0f);
    c.handbrake = t.handbrakePressed ? 1.0f : 0.0f;
    return c;
}

CarInput PlayerControls::FromGamepad() {
    // Only when the platform opened SDL's controller subsystem (never in headless runs).
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return {};
    if (pad_ && !SDL_GameControllerGetAttached(pad_)) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
    }
    if (!pad_)
        for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
            if (SDL_IsGameController(i)) pad_ = SDL_GameControllerOpen(i);
    if (!pad_) return {};
    CarInput c;
    c.steer = Axis(pad_, SDL_CONTROLLER_AXIS_LEFTX, 0.15f);
    c.throttle = Axis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.05f) - Axis(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.05f);
    if (SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_A)) c.throttle = std::max(c.throttle, 1.0f);
    if (SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_B)) c.throttle = std::min(c.throttle, -1.0f);
    c.handbrake = SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_X) ? 1.0f : 0.0f;
    return c;
}

CarInput PlayerControls::Read(World& world, const ControlSettings& settings) {
    CarInput c = FromKeyboard(world);
    if (settings.controlType == ControlSettings::kMobile) {
        if (!touch_.IsValid() || !touch_->gameObject().ActiveInHierarchy()) touch_ = world.FindObjectOfType<OnScreenControls>();
        if (OnScreenControls* t = touch_.Get(); t && t->IsActiveAndEnabled()) c = Combine(c, FromTouch(*t));
    } else if (settings.controlType == ControlSettings::kGamepad) {
        c = Combine(c, FromGamepad());
    }
    return c;
}

}  // namespace engine::vehicle
