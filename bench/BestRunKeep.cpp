// What the frame on which a level ends pays to keep the run as the best one (BestRuns::Consider): a
// run as long as level 1's autopilot run (26 s of physics steps, the controls changing every step as
// the autopilot's do), each one better than the one kept, so each is kept; the data directory and the
// preference store are real files in a fresh temporary folder, and the kept run is in its file before
// each (the wait for it is outside the timing). Wall time, since a sync to the disk waits rather than
// computes. `/ToTheDisk` also waits until the run and the store's writes are on the disk, as going to
// the background does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/platform/AppIdentity.h"
#include "engine/store/PreferenceStore.h"
#include "support/TempDir.h"
#include "game/level/BestRuns.h"

namespace {

game::RunRecording LevelOneLikeRun() {
    game::RunRecording run;
    run.level = 1;
    run.car = 0;
    run.levelHash = 11;
    run.tuningHash = 22;
    run.outcome = game::RunRecording::Outcome::Complete;
    run.stars = 4;
    run.goStep = 200;
    constexpr int kSteps = 26 * 50;
    for (int i = 0; i < kSteps; ++i) {
        const float t = static_cast<float>(i) / 50.0f;
        game::RunInput in;
        in.throttle = i < run.goStep ? 0.0f : 0.8f + 0.2f * std::sin(t * 1.7f);
        in.steer = 0.3f * std::sin(t * 0.9f) + 0.05f * std::sin(t * 13.0f);
        in.brake = in.throttle > 0.95f ? 0.1f : 0.0f;
        run.inputs.push_back(in);
        if (i % game::RunRecording::kPoseEvery == 0) {
            game::RunPose pose;
            pose.position = {4.0f * std::sin(t * 0.2f), 10.0f + std::sin(t), t * 15.0f};
            run.poses.push_back(pose);
        }
    }
    return run;
}

void Keep(benchmark::State& state, bool toTheDisk) {
    testing_support::TempDir dir;
    engine::platform::AppIdentity::SetDataDir(dir.Path());
    engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::Open(dir.Path() / "prefs.db"));
    game::RunRecording run = LevelOneLikeRun();
    run.runMillis = 1u << 30;
    game::BestRuns::Consider(run);  // the kept run each later one beats
    engine::store::PreferenceStore::Current().WaitDurable();
    for (auto _ : state) {
        --run.runMillis;
        if (!game::BestRuns::Consider(run)) state.SkipWithError("the better run was not kept");
        if (!toTheDisk) state.PauseTiming();
        game::BestRuns::WaitWritten();
        engine::store::PreferenceStore::Current().WaitDurable();
        if (!toTheDisk) state.ResumeTiming();
    }
    game::BestRuns::WaitWritten();
    engine::store::PreferenceStore::SetCurrent(nullptr);
    engine::platform::AppIdentity::SetDataDir({});
}

void BM_BestRunKeep(benchmark::State& state) { Keep(state, false); }
BENCHMARK(BM_BestRunKeep)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BestRunKeepToTheDisk(benchmark::State& state) { Keep(state, true); }
BENCHMARK(BM_BestRunKeepToTheDisk)->Name("BM_BestRunKeep/ToTheDisk")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
