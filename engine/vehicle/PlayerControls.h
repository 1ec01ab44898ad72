#pragma once
// The player's driving input from the scheme chosen in ControlSettings: touch (OnScreenControls),
// keyboard (arrows or WASD, space for the handbrake) or the first gamepad. The keyboard always works
// too, so a desktop player is never locked out by the touch setting.
#include "engine/core/Ref.h"
#include "engine/vehicle/CarInput.h"
#include "engine/vehicle/ControlSettings.h"

struct _SDL_GameController;

namespace engine {
class World;
}

namespace engine::vehicle {

class OnScreenControls;

class PlayerControls {
public:
    PlayerControls() = default;
    ~PlayerControls();
    PlayerControls(const PlayerControls&) = delete;
    PlayerControls& operator=(const PlayerControls&) = delete;

    CarInput Read(World& world, const ControlSettings& settings = ControlSettings::Shared());
    // The touch controls to read; by default the first active OnScreenControls of the scene.
    void SetOnScreenControls(OnScreenControls* controls);

    static CarInput FromKeyboard(const World& world);
    static CarInput FromTouch(const OnScreenControls& controls);

private:
    CarInput FromGamepad();

    Ref<OnScreenControls> touch_;
    _SDL_GameController* pad_ = nullptr;
};

}  // namespace engine::vehicle
