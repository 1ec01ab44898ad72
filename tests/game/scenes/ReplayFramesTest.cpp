// A run recorded at one frame rate replays to the bit at another: the game scene as the program
// builds it, driven by the autopilot at a steady 60 frames a second and replayed on uneven frames
// (as a window's real frame times fall), where the countdown and "GO" land on other steps.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "game/frontend/LevelSelection.h"
#include "game/level/GameManager.h"
#include "game/level/RunRecorder.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/Scenes.h"
#include "game/state/CarChoice.h"
#include "game/state/RunReport.h"
#include "support/ContentDir.h"

namespace {

// Plays `setup` in a world of its own, each frame `dt(frame)` long, until the car's recording ends.
game::RunRecording Play(const game::GameSetup& setup, const std::function<double(int)>& dt, bool* verified) {
    engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
    game::RunReport::Clear();
    game::GameManager::cameFromInGame = false;
    game::GameManager::cameFromStarting = false;
    game::LevelSelection::levelNumber = 0;
    game::RunRecording out;
    {
        engine::World world;
        game::GameSystemsOptions systems;
        systems.audioDevice = false;
        game::AddGameSystems(world, systems);
        world.SetTimeScale(1);
        game::RegisterScenes(world, setup);
        EXPECT_TRUE(world.LoadSceneNow(game::kStartScene));
        for (int frame = 0; frame < 20000; ++frame) {
            world.Step(dt(frame));
            game::RunRecorder* r = game::RunRecorder::current.Get();
            if (r && r->Finished()) {
                out = r->Recording();
                if (verified) *verified = r->Verified();
                break;
            }
        }
    }
    engine::store::PreferenceStore::SetCurrent(nullptr);
    return out;
}

TEST(ReplayFrames, ARunRecordedAtSixtyFramesReplaysToTheBitOnUnevenFrames) {
    game::GameSetup setup;
    setup.contentDir = testing_support::ContentDir();
    setup.level = 7;
    setup.car = 1;
    setup.autopilot = true;
    const game::RunRecording recorded = Play(
        setup, [](int) { return 1.0 / 60.0; }, nullptr);
    ASSERT_EQ(recorded.outcome, game::RunRecording::Outcome::Complete);

    game::GameSetup replay;
    replay.contentDir = setup.contentDir;
    replay.level = recorded.level;
    replay.car = recorded.car;
    replay.replay = std::make_shared<const game::RunRecording>(recorded);
    // Frames of 7 ms to 41 ms in a pattern that never lines up with the 20 ms steps.
    bool verified = false;
    const game::RunRecording again = Play(
        replay, [](int frame) { return 0.007 + 0.034 * ((frame * 7919) % 101) / 100.0; }, &verified);
    EXPECT_TRUE(verified);
    EXPECT_EQ(again.inputs.size(), recorded.inputs.size());
    EXPECT_EQ(again.pathHash, recorded.pathHash);
    EXPECT_EQ(again.runMillis, recorded.runMillis);
}

}  // namespace
