/*
 * Copies the held state of four buttons to the controls at every update.
 */
#include "game/scenes/TouchPedals.h"

#include "engine/ui/Button.h"
#include "engine/vehicle/OnScreenControls.h"

namespace game {

void TouchPedals::Update() {
    if (!controls) return;
    // An unset button counts as not held.
    auto held = [](const engine::Ref<engine::ui::Button>& b) { return b && b->IsHeld(); };
    controls->SetGas(held(gas));
    controls->SetBrake(held(brake));
    controls->SetLeft(held(left));
    controls->SetRight(held(right));
}

}  // namespace game
