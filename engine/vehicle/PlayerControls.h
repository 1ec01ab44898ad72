#pragma once
// The player's driving input: the keyboard (the keys of ControlSettings; arrows or WASD and space for
// the handbrake unless rebound) and the first gamepad always, and the on-screen pedals (OnScreenControls) while the
// touch scheme of ControlSettings is chosen, so a desktop player is never locked out by the scheme shown.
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
    // The touch controls to read; by default the first active OnScreenControls of the scene.
    void SetOnScreenControls(OnScreenControls* controls);

    static CarInput FromKeyboard(const World& world, const KeyBindings& keys = ControlSettings::Shared().keys);
    static CarInput FromTouch(const OnScreenControls& controls);
    static CarInput FromGamepad(const World& world);

private:
    Ref<OnScreenControls> touch_;
};

}  // namespace engine::vehicle
