#pragma once
// On the menu's rate button: hides it whenever it is shown once the game has been rated.
#include "engine/core/Component.h"

namespace game {

class CheckRateButton : public engine::Component {
protected:
    void OnEnable() override;
};

}  // namespace game
