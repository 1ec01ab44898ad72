#include "game/scenes/Scenes.h"

#include "game/scenes/DemoScene.h"

namespace game {

void RegisterScenes(engine::World& world, const GameSetup& setup) {
    // Until the menus exist, the game opens on the test track.
    world.RegisterScene(kStartScene, 0, [setup](engine::World& w) { BuildDemoScene(w, setup); });
}

}  // namespace game
