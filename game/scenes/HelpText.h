#pragma once
// The help popup's instructions, as true as the player's options make them: held or toggled pedals
// on the touch screen, or a car that drives itself. Chosen each time the popup opens, so an option
// changed since the level was built still shows right.
#include "engine/core/Component.h"
#include "engine/i18n/Message.h"
#include "engine/vehicle/ControlSettings.h"

namespace game {

class HelpText : public engine::Component {
public:
    static engine::i18n::Message For(const engine::vehicle::ControlSettings& settings);

protected:
    void OnEnable() override;
};

}  // namespace game
