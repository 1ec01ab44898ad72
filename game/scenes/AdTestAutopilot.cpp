/*
 * Presses one button per step, timed on the unscaled clock so a slowed or paused game time does
 * not hold it up.
 */
#include "game/scenes/AdTestAutopilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AdNetworks.h"
#include "engine/ui/Button.h"

namespace game {

void AdTestAutopilot::Update() {
    if (buttons.empty()) return;
    const auto* networks = world().GetSystem<engine::services::AdNetworks>();
    if (networks && networks->Showing()) {
        waited_ = 0;  // a moment's look at the page once the advert has gone
        return;
    }
    waited_ += world().time.UnscaledDeltaTime();
    if (waited_ < stepSeconds) return;
    waited_ = 0;
    // The remainder wraps the count: with 14 buttons, press 14 is button 0 again. An empty
    // reference still uses up its turn.
    const auto& button = buttons[static_cast<size_t>(pressed_) % buttons.size()];
    ++pressed_;
    if (!button) return;
    engine::log::Get("Ads").info("ad test autopilot presses {}", button->gameObject().Name());
    button->Press();
}

}  // namespace game
