#include "game/scenes/Scenes.h"

#include "game/scenes/DemoScene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartScene.h"

namespace game {

void RegisterScenes(engine::World& world, const GameSetup& setup) {
    world.RegisterScene(kStartScene, 0, [setup](engine::World& w) { BuildStartScene(w, setup); });
    world.RegisterScene(kMenuScene, 1, [setup](engine::World& w) { BuildMenuScene(w, setup); });
    world.RegisterScene(kGameScene1, 2, [setup](engine::World& w) { BuildGameScene(w, kGameScene1, setup); });
    world.RegisterScene(kGameScene2, 3, [setup](engine::World& w) { BuildGameScene(w, kGameScene2, setup); });
    world.RegisterScene(kTestTrackScene, 4, [setup](engine::World& w) { BuildDemoScene(w, setup); });
}

}  // namespace game
