/*
 * Ties each scene name and build index to a function that builds the scene when it is loaded.
 */
#include "game/scenes/Scenes.h"

#include "game/scenes/AdTestScene.h"
#include "game/scenes/DemoScene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartScene.h"

namespace game {

void RegisterScenes(engine::World& world, const GameSetup& setup) {
    // Each builder captures its own copy of the setup, since it can run after the caller's object,
    // or the default argument, is gone.
    world.RegisterScene(kStartScene, 0, [setup](engine::World& w) { BuildStartScene(w, setup); });
    // The ad test takes the menu's build index, so the start scene hands over to it.
    const int menuIndex = setup.adTest ? 5 : 1;
    world.RegisterScene(kMenuScene, menuIndex, [setup](engine::World& w) { BuildMenuScene(w, setup); });
    world.RegisterScene(kGameScene1, 2, [setup](engine::World& w) { BuildGameScene(w, kGameScene1, setup); });
    world.RegisterScene(kGameScene2, 3, [setup](engine::World& w) { BuildGameScene(w, kGameScene2, setup); });
    world.RegisterScene(kTestTrackScene, 4, [setup](engine::World& w) { BuildDemoScene(w, setup); });
    // The mirror of menuIndex: 1 and 5 are swapped between the two scenes, so no index is taken
    // twice.
    world.RegisterScene(kAdTestScene, setup.adTest ? 1 : 5, [setup](engine::World& w) { BuildAdTestScene(w, setup); });
}

}  // namespace game
