#include "game/level/AutoSwitchControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/vehicle/ControlSettings.h"

namespace game {

bool AutoSwitchControls::Wanted(const engine::vehicle::ControlSettings& settings) {
#ifdef __ANDROID__
    (void)settings;
    return true;
#else
    return settings.controlType == engine::vehicle::ControlSettings::kMobile;
#endif
}

void AutoSwitchControls::Start() {
    if (!rccSettings) {
        engine::log::Get("Scene").warn("'{}' has no control settings to switch to touch", gameObject().Name());
        return;
    }
    using CS = engine::vehicle::ControlSettings;
    rccSettings->controlType = CS::kMobile;
    // Steering buttons, unless the player chose the wheel: that choice holds for every later level.
    if (rccSettings->selectedToolbarIndex != CS::kToolbarWheel) rccSettings->selectedToolbarIndex = 1;
}

}  // namespace game
