#pragma once
// The dusk-over-the-canyon world of "InGame2": an orange and violet sky with a low sun, a sandy floor
// with a river far below the track, and banded mesas of many heights around it, fading into the
// warm haze.
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

struct EnvironmentLook;

class CanyonEnvironment {
public:
    static constexpr float kFloorLevel = -110;  // metres below the decks' usual 10 m

    // Sets the scene's sky, fog and ambient light and builds the backdrop (no colliders) under `parent`.
    static engine::GameObject* Build(engine::World& world, const EnvironmentLook& look,
                                     engine::GameObject* parent = nullptr);
};

}  // namespace game
