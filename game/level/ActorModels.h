#pragma once
// The scenery actors' models, built from a few shaped parts under the actor's object, each with its
// animation state machine: a helicopter with spinning rotors and a gentle hover, a bird that flaps
// ("Flap", on the trigger "FlyMode") or glides ("Glide", on "FlyModeStay"), and a sign board whose face
// is on its -z side.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class ActorModels {
public:
    static void Helicopter(engine::World& world, engine::GameObject& object);
    static void Bird(engine::World& world, engine::GameObject& object, const engine::Vec4& color);
    static void Sign(engine::World& world, engine::GameObject& object, const engine::Vec4& color);
};

}  // namespace game
