#pragma once
// The screen tests start as the game does, on the start page, and look round once the menu is up.
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "game/frontend/LevelSelection.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Scenes.h"
#include "support/WorldFixture.h"

namespace testing_support {

// Steps frames from the start page until the menu opens, for at most thirty seconds, waiting between
// frames for the promotion download's answer as a real frame's time would let it arrive.
inline void StepUntilMenu(engine::World& world) {
    auto* http = world.GetSystem<engine::net::HttpClient>();
    for (int i = 0; i < 60 * 30 && world.ActiveSceneName() != game::kMenuScene; ++i) {
        if (http) http->WaitForActivity(1);
        world.Step(kFrame);
    }
}

// The game made with `setup`, from the start page through the menu into `level`, as the level grid
// starts it. Call it under ASSERT_NO_FATAL_FAILURE.
inline void PlayFromTheMenu(engine::World& world, const game::GameSetup& setup, int level) {
    game::RegisterScenes(world, setup);
    ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));
    StepUntilMenu(world);
    ASSERT_EQ(world.ActiveSceneName(), game::kMenuScene);
    game::LevelSelection::levelNumber = level;
    ASSERT_TRUE(world.LoadSceneNow(game::GameContent::Get(setup.contentDir).SceneOf(level)));
}

}  // namespace testing_support
