#pragma once
// F5 switches between full screen at the screen's own resolution and a 1280 × 720 window, for
// desktop builds; the app applies the switch between frames. Without the key nothing happens.
#include "engine/core/Component.h"

namespace game {

class FullScreenOption : public engine::Component {
protected:
    void Update() override;
};

}  // namespace game
