#pragma once
// On the checker volume of a get-down level: counts the target vehicles ("GetDownVechicle") pushed
// into it and shows the level-complete page when none is left. Every entry counts, a second one of
// the same vehicle too.
#include "engine/core/Component.h"

namespace game {

class VehicleGetDownChecker : public engine::Component {
public:
    int _getDownCount = 0;  // target vehicles still to come

protected:
    void Start() override;
    void OnTriggerEnter(const engine::Contact& contact) override;
};

}  // namespace game
