#include "game/scenes/TouchPedals.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ControlSettings.h"
#include "engine/vehicle/OnScreenControls.h"
#include "game/level/GameManager.h"

namespace game {

void TouchPedals::Start() {
    if (gas) {
        gasLook_ = gas->colors;
        gas->onClick.AddListener(this, &TouchPedals::GasTapped);
    }
    if (brake) {
        brakeLook_ = brake->colors;
        brake->onClick.AddListener(this, &TouchPedals::BrakeTapped);
    }
}

void TouchPedals::Update() {
    if (!controls) return;
    auto held = [](const engine::Ref<engine::ui::Button>& b) { return b && b->IsHeld(); };
    // A press and release within one frame leaves no held frame; with toggled pedals it is a tap all
    // the same (held pedals keep to what is held).
    const bool taps = engine::vehicle::ControlSettings::Shared().pedalToggle;
    controls->SetGas(held(gas) || (taps && gasTapped_));
    controls->SetBrake(held(brake) || (taps && brakeTapped_));
    gasTapped_ = brakeTapped_ = false;
    controls->SetLeft(held(left));
    controls->SetRight(held(right));

    int latched = 0;
    if (GameManager* gm = GameManager::_instance(); gm && gm->myCar)
        if (auto* car = gm->myCar->GetComponent<engine::vehicle::CarController>())
            latched = car->Controls().LatchedPedal();
    // Latched, a pedal looks pressed whether or not it has the focus.
    const auto look = [](engine::ui::Button& b, const engine::ui::ButtonColors& own, bool on) {
        b.colors.normal = on ? own.pressed : own.normal;
        b.colors.highlighted = on ? own.pressed : own.highlighted;
    };
    if (gas) look(*gas, gasLook_, latched == 1);
    if (brake) look(*brake, brakeLook_, latched == -1);
}

}  // namespace game
