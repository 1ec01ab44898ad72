#pragma once
// The visible car: a body built from its side profile (per `look.body`, with the chosen nose), a cabin
// or roll cage, accents, lamps, a spoiler and four wheels with their rim style, all sized from the
// tuning's chassis box and wheels so the look and the physics agree. Parts of one material are merged
// into one mesh, so a car costs a handful of draws.
#include "engine/vehicle/CarTuning.h"
#include "game/level/CarCatalogue.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class CarModel {
public:
    // Dresses `car` (made by CarController::CreateCar, its wheel children present) with visuals only:
    // no colliders. Returns the child that holds the body's meshes.
    static engine::GameObject& Build(engine::World& world, engine::GameObject& car, const CarLook& look,
                                     const engine::vehicle::CarTuning& tuning);
};

}  // namespace game
