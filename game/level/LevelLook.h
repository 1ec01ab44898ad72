#pragma once
// How a level's objects look: a mesh and material per piece `material` kind (textures tiled by the
// metre, so a long deck and a short one show the same lane dashes), golden spinning stars, a beacon
// over the goal, confetti at the finish points, striped park zones and the target vehicles' bodies.
// One LevelLook holds the shared materials; its Decorator() goes into LevelBuildOptions::decorate.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "game/level/LevelFile.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// Turns its object about the world's up axis: stars and the goal's beacon.
class Spin : public engine::Component {
public:
    float degreesPerSecond = 90;

protected:
    void Update() override;
};

class LevelLook {
public:
    LevelLook();

    void Decorate(engine::World& world, engine::GameObject& object, const LevelItem& item);
    // A decorate hook for LevelFile::Build that keeps this look alive as long as the hook.
    static std::function<void(engine::GameObject&, const LevelItem&)> Decorator(engine::World& world);

    // The material of a piece kind ("asphalt", "kicker", ...); an unknown kind gets concrete.
    const engine::render::MaterialPtr& Material(const std::string& kind) const;

private:
    std::map<std::string, engine::render::MaterialPtr> materials_;
    std::map<std::string, float> tile_;  // metres per texture repeat, per kind
    engine::render::MaterialPtr star_, beacon_, park_, vehicleCabin_, tyre_, marker_;
    engine::render::TexturePtr water_, clouds_;  // seamless, for scrolling surfaces
};

}  // namespace game
