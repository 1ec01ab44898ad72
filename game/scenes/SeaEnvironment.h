#pragma once
// The day-over-the-sea world of "InGame1": a bright sky, sea far below the track, green islands with
// sandy shores on the horizon, clouds drifting under the decks, the sun high, and haze in the sky's
// horizon colour so the distance fades out and the far clip never shows.
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

struct EnvironmentLook;

class SeaEnvironment {
public:
    static constexpr float kSeaLevel = -110;  // metres: the decks stand about 120 m above the water

    // Sets the scene's sky, fog and ambient light and builds the backdrop (no colliders) under `parent`.
    static engine::GameObject* Build(engine::World& world, const EnvironmentLook& look,
                                     engine::GameObject* parent = nullptr);
};

}  // namespace game
