// Every level of content/levels.json played in the game scene the program builds for it (the run
// controller, the in-level UI and the result pages, not a bare world), started as the command line
// starts it, with the autopilot driving: it ends "complete", pays its reward and opens the next level.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"
#include "game/level/GameManager.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/Scenes.h"
#include "game/state/RunReport.h"
#include "game/state/SaveData.h"
#include "support/WorldFixture.h"
#include "support/ContentDir.h"

namespace {

class EveryLevelPlays : public testing_support::WorldFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        game::AddGameSystems(world, {.audioDevice = false});
        game::RunReport::Clear();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::store::PreferenceStore::SetCurrent(nullptr);
    }
    static std::string Outcome() { return game::RunReport::Fields().value("outcome", std::string("<none>")); }
};

TEST_P(EveryLevelPlays, ToCompleteInItsOwnSceneWithTheAutopilot) {
    const int level = GetParam();
    const game::GameContent& content = game::GameContent::Get(testing_support::ContentDir());
    ASSERT_LE(level, static_cast<int>(content.levelList.levelScore.size()));
    // The newest open level, with some coins already earned: completing it opens the next one.
    engine::store::Prefs::SetInt(game::SaveData::levelUnlocked, level);
    engine::store::Prefs::SetInt(game::SaveData::totalCoins, 40);

    game::GameSetup setup;
    setup.level = level;
    setup.car = 0;
    setup.autopilot = true;
    setup.contentDir = testing_support::ContentDir();
    game::RegisterScenes(world, setup);
    ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));
    StepFrames(2);
    ASSERT_EQ(world.ActiveSceneName(), content.SceneOf(level));

    while (Outcome() == "running" && world.time.UnscaledNow() < 200) world.Step(testing_support::kFrame);
    ASSERT_EQ(Outcome(), "complete") << "level " << level << " after " << world.time.Now() << " s";
    StepSeconds(2);
    const game::GameManager& gm = *game::GameManager::_instance();
    EXPECT_TRUE(gm.levelCompletePage->ActiveSelf());
    EXPECT_FALSE(gm.levelFailpage->ActiveSelf());
    const int reward = content.levelList.levelScore.at(static_cast<size_t>(level - 1));
    EXPECT_EQ(engine::store::Prefs::GetInt(game::SaveData::totalCoins), 40 + reward);
    EXPECT_EQ(engine::store::Prefs::GetInt(game::SaveData::levelUnlocked), level + 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelPlays, ::testing::Range(1, 13),
                         [](const auto& paramInfo) { return "Level" + std::to_string(paramInfo.param); });

}  // namespace
