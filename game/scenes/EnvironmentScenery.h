#pragma once
// What the sea, the canyon and the city each start with, and how each adds its backdrop pieces.
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

struct EnvironmentLook;

// Applies the look to the renderer and makes the setting's root object, lit by `lightName` (the sun, or
// the city's moon) at the look's angle, colour and intensity.
engine::GameObject* MakeEnvironmentRoot(engine::World& world, const EnvironmentLook& look, const char* name,
                                        const char* lightName, engine::GameObject* parent);

// A backdrop piece under the root. It casts no shadow: the course's own shadows are what a player reads.
engine::GameObject* AddScenery(engine::World& world, engine::GameObject* root, const char* name,
                               engine::render::MeshPtr mesh, engine::render::MaterialPtr material);

}  // namespace game
