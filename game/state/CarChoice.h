#pragma once
// The car the player chose last, as plain run state: the car page writes it whenever its choice
// changes, and the game scene, the run report and the next car page read it after that page is gone.
// In memory only, like the chosen level.
namespace game {

class CarChoice {
public:
    static inline int vehicleIndex = 0;  // 0-based car index
};

}  // namespace game
