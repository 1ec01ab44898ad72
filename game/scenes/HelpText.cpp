#include "game/scenes/HelpText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

using engine::i18n::Tr;
using engine::vehicle::ControlSettings;

engine::i18n::Message HelpText::For(const ControlSettings& settings) {
    // The keyboard and the pad: the hint at the bottom names the keys and says what the options change.
    if (settings.controlType != ControlSettings::kMobile) {
        if (settings.autoThrottle)
            return Tr(
                "The car drives itself: steer and brake with the keys shown at the bottom of the screen. "
                "Collect the stars, keep on the track and reach the finish!");
        return Tr(
            "Drive with the keys shown at the bottom of the screen. Collect the stars, keep on the track "
            "and reach the finish!");
    }
    if (settings.autoThrottle && settings.pedalToggle)
        return Tr(
            // TRANSLATORS: BRAKE is the touch pedal's label; a tapped pedal stays down until the next tap.
            "The car drives itself: steer with the wheel or the arrows, tap BRAKE to brake and tap it again "
            "to drive on. Collect the stars, keep on the track and reach the finish!");
    if (settings.autoThrottle)
        return Tr(
            "The car drives itself: steer with the wheel or the arrows and hold BRAKE to slow down. Collect "
            "the stars, keep on the track and reach the finish!");
    if (settings.pedalToggle)
        return Tr(
            // TRANSLATORS: GAS is the touch pedal's label; a tapped pedal stays down until the next tap.
            "Tap GAS to drive and tap it again to stop, and steer with the wheel or the arrows. Collect the "
            "stars, keep on the track and reach the finish!");
    return Tr(
        "Hold GAS to drive and steer with the wheel or the arrows. Collect the stars, keep on the track and "
        "reach the finish!");
}

void HelpText::OnEnable() {
    if (auto* text = gameObject().GetComponent<engine::ui::Text>()) text->SetText(For(ControlSettings::Shared()));
}

}  // namespace game
