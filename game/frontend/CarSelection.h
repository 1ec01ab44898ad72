#pragma once
// The car page of the menu. For now only the selected car: the game scene reads `vehicleIndex`
// through `_instance()` after the menu scene is gone, so the page is held as a Retained reference
// whose plain fields outlive it. Whatever selects a car (the page, the command line) creates one on
// an object of the current scene and sets the index; the page's own behaviour comes with the menu.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class CarSelection : public engine::Component {
public:
    // The page of the menu scene loaded last; empty until one was created.
    static const engine::Retained<CarSelection>& _instance() { return Instance; }

    int vehicleIndex = 0;  // 0-based car index

protected:
    void Awake() override { Instance = this; }

private:
    static inline engine::Retained<CarSelection> Instance;
};

}  // namespace game
