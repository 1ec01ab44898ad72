#pragma once
// The player's driving input: the keyboard (the keys of ControlSettings; arrows or WASD and space for
// the handbrake unless rebound) and the first gamepad always, and the on-screen pedals (OnScreenControls) while the
// touch scheme of ControlSettings is chosen, so a desktop player is never locked out by the scheme shown.
// With toggled pedals, a press of a key or touch pedal latches it (see ControlSettings::pedalToggle);
// the gamepad's triggers stay as they are held.
#include "engine/core/Ref.h"
#include "engine/vehicle/CarInput.h"
#include "engine/vehicle/ControlSettings.h"

namespace engine {
class World;
}

namespace engine::vehicle {

class OnScreenControls;

class PlayerControls {
public:
    CarInput Read(World& world, const ControlSettings& settings = ControlSettings::Shared());
    // Follows the pedals' presses once a frame between the physics steps, so a tap shorter than a
    // step still latches a toggled pedal.
    void Observe(World& world, const ControlSettings& settings = ControlSettings::Shared());
    // The touch controls to read; by default the first active OnScreenControls of the scene.
    void SetOnScreenControls(OnScreenControls* controls);
    // Lets go of a latched pedal; one held now must be let go and pressed again to latch. At a crash,
    // a reset, the pause and the level's end, so the car never drives off alone at the next start.
    void ReleasePedals();
    // The pedal latched now: 1 throttle, -1 brake/reverse, 0 none.
    int LatchedPedal() const { return latched_; }

    static CarInput FromKeyboard(const World& world, const KeyBindings& keys = ControlSettings::Shared().keys);
    static CarInput FromTouch(const OnScreenControls& controls);
    static CarInput FromGamepad(const World& world);

private:
    OnScreenControls* Touch(World& world, const ControlSettings& settings);
    // Follows the pedals' presses (latching them with toggled pedals) and gives the latched throttle.
    float Latch(const World& world, const ControlSettings& settings, const OnScreenControls* touch);

    Ref<OnScreenControls> touch_;
    int latched_ = 0;
    bool gasWasDown_ = false, brakeWasDown_ = false;
};

}  // namespace engine::vehicle
