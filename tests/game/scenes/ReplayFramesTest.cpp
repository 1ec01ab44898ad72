// A run recorded at one frame rate replays to the bit at another: the game scene as the program
// builds it, driven by the autopilot at a steady 60 frames a second and replayed on uneven frames
// (as a window's real frame times fall), where the countdown and "GO" land on other steps.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Prefs.h"
#include "game/frontend/LevelSelection.h"
#include "game/level/GameManager.h"
#include "game/level/RunRecorder.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/Scenes.h"
#include "game/state/CarChoice.h"
#include "game/state/RunReport.h"
#include "game/state/SaveData.h"
#include "support/ContentDir.h"

namespace {

// What the player is shown of a run once it ended, beside what was kept of it.
struct Shown {
    float runSeconds = -1;  // the clock the HUD and the result page show
    int bestMillis = -1;    // the level's best time as stored
};

// Plays `setup` in a world of its own, each frame `dt(frame)` long, until the car's recording ends.
game::RunRecording Play(const game::GameSetup& setup, const std::function<double(int)>& dt, bool* verified,
                        Shown* shown = nullptr) {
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
                if (shown) {
                    const game::GameManager* gm = game::GameManager::_instance();
                    shown->runSeconds = gm ? gm->RunSeconds() : -1;
                    const std::string best = game::SaveData::BestTime(out.level);
                    shown->bestMillis = engine::store::Prefs::HasKey(best) ? engine::store::Prefs::GetInt(best) : -1;
                }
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

// On uneven frames the game clock from "GO" to the finish falls between steps; the time shown at the
// end is the recording's, the one the best time is stored as, so a run never shows a tenth faster or
// slower than the best it set or missed.
TEST(ReplayFrames, TheTimeShownAtTheEndIsTheTimeTheBestIsStoredAs) {
    game::GameSetup setup;
    setup.contentDir = testing_support::ContentDir();
    setup.level = 1;
    setup.car = 0;
    setup.autopilot = true;
    Shown shown;
    const game::RunRecording run = Play(
        setup, [](int frame) { return 0.007 + 0.034 * ((frame * 7919) % 101) / 100.0; }, nullptr, &shown);
    ASSERT_EQ(run.outcome, game::RunRecording::Outcome::Complete);
    EXPECT_FLOAT_EQ(shown.runSeconds, static_cast<float>(run.runMillis / 1000.0));
    EXPECT_EQ(shown.bestMillis, static_cast<int>(run.runMillis));
}

}  // namespace
