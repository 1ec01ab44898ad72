#pragma once
// Keeps its camera turned towards the player car (world up); idle until the run has a car.
#include "engine/core/Component.h"

namespace game {

class CamLookAt : public engine::Component {
protected:
    void Update() override;
};

}  // namespace game
