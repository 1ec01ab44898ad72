#include "game/scenes/EnvironmentScenery.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/scenes/EnvironmentLook.h"

namespace game {

namespace render = engine::render;

engine::GameObject* MakeEnvironmentRoot(engine::World& world, const EnvironmentLook& look, const char* name,
                                        const char* lightName, engine::GameObject* parent) {
    look.Apply(render::RenderSettings::Of(world));
    engine::GameObject* root = world.CreateObject(name, parent);
    engine::GameObject* sun = world.CreateObject(lightName, root);
    sun->transform.SetEulerAngles(look.sunRotation);
    auto* light = sun->AddComponent<render::Light>();
    light->color = look.sunColor;
    light->intensity = look.sunIntensity;
    return root;
}

engine::GameObject* AddScenery(engine::World& world, engine::GameObject* root, const char* name, render::MeshPtr mesh,
                               render::MaterialPtr material) {
    engine::GameObject* o = world.CreateObject(name, root);
    auto* r = o->AddComponent<render::MeshRenderer>(std::move(mesh), std::move(material));
    r->castShadows = false;
    return o;
}

}  // namespace game
