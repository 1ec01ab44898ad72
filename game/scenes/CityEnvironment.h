#pragma once
// The city-at-night world: a deep blue sky with a pale moon, towers of many heights whose roofs stand
// just under the decks and whose windows glow, streets far below, and a blue night haze so the far
// blocks fade out.
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

struct EnvironmentLook;

class CityEnvironment {
public:
    static constexpr float kStreetLevel = -70;  // metres: the decks run about 80 m above the streets

    // Sets the scene's sky, fog and ambient light and builds the backdrop (no colliders) under `parent`.
    static engine::GameObject* Build(engine::World& world, const EnvironmentLook& look,
                                     engine::GameObject* parent = nullptr);
};

}  // namespace game
