#include "game/scenes/Scenes.h"

namespace game {

void RegisterScenes(engine::World& world) {
    world.RegisterScene(kStartScene, 0, [](engine::World&) {});
}

}  // namespace game
