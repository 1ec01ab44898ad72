// The program's own headless runs, as the command line makes them: start-up (data directory, store,
// log, systems, the opening scene) and then, at 60 frames a second with the autopilot driving,
//   TestTrack   120 s of the test track (`--scene TestTrack`);
//   Level1      `--level 1 --car 0 --autopilot --quit-after 60`: the help popup closed, the intro, the
//               countdown, the drive to the finish and the level-complete page (all the game's systems).
//   .../NoRecording  the same without the run's recorder on the car: what recording every run costs.
//   Replay/Level1    `--replay` of level 1's autopilot run (recorded once before): until the recording ends.
// Counts game seconds per wall-clock second, start-up included, from the run's own report.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "support/ContentDir.h"

namespace {

void Run(benchmark::State& state, app::Options options) {
    const auto dir = std::filesystem::temp_directory_path() / ("skyway-bench-" + std::to_string(::getpid()));
    double gameSeconds = 0;
    int completed = 0, runs = 0;
    options.headless = true;
    options.autopilot = true;
    options.contentDir = testing_support::ContentDir();
    options.dataDir = dir;
    options.reportFile = dir / "report.json";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);  // every run from an empty store, as the first
        state.ResumeTiming();
        if (app::Application(options).Run() != 0) {
            state.SkipWithError("the run failed: see its log in the data directory");
            break;
        }
        state.PauseTiming();
        std::ifstream in(options.reportFile);
        const auto report = nlohmann::json::parse(in, nullptr, false);
        gameSeconds += report.value("gameSeconds", 0.0);
        completed += report.value("outcome", "") == "complete";
        ++runs;
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["completed_share"] = runs ? static_cast<double>(completed) / runs : 0.0;
}

void BM_HeadlessProgramRun(benchmark::State& state) {
    app::Options options;
    options.firstScene = "TestTrack";
    options.quitAfter = 120.0;
    Run(state, options);
}
BENCHMARK(BM_HeadlessProgramRun)->Name("HeadlessRun/TestTrack")->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_HeadlessLevelRun(benchmark::State& state) {
    app::Options options;
    options.level = 1;
    options.car = 0;
    options.quitAfter = 60.0;
    Run(state, options);
}
BENCHMARK(BM_HeadlessLevelRun)->Name("HeadlessRun/Level1")->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_HeadlessProgramRunNoRecording(benchmark::State& state) {
    app::Options options;
    options.firstScene = "TestTrack";
    options.quitAfter = 120.0;
    options.recordRuns = false;
    Run(state, options);
}
BENCHMARK(BM_HeadlessProgramRunNoRecording)
    ->Name("HeadlessRun/TestTrack/NoRecording")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

void BM_HeadlessLevelRunNoRecording(benchmark::State& state) {
    app::Options options;
    options.level = 1;
    options.car = 0;
    options.quitAfter = 60.0;
    options.recordRuns = false;
    Run(state, options);
}
BENCHMARK(BM_HeadlessLevelRunNoRecording)
    ->Name("HeadlessRun/Level1/NoRecording")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// Replays level 1's autopilot run: the recording is made once, outside the timing.
void BM_HeadlessReplay(benchmark::State& state) {
    const auto ghost =
        std::filesystem::temp_directory_path() / ("skyway-bench-replay-" + std::to_string(::getpid()) + ".ghost");
    app::Options record;
    record.level = 1;
    record.car = 0;
    record.quitAfter = 60.0;
    record.autopilot = true;
    record.headless = true;
    record.contentDir = testing_support::ContentDir();
    record.dataDir = std::filesystem::temp_directory_path() / ("skyway-bench-record-" + std::to_string(::getpid()));
    record.recordFile = ghost;
    if (app::Application(record).Run() != 0) {
        state.SkipWithError("the run to replay could not be recorded");
        return;
    }
    std::filesystem::remove_all(record.dataDir);
    app::Options options;
    options.replayFile = ghost;
    Run(state, options);
    std::filesystem::remove(ghost);
}
BENCHMARK(BM_HeadlessReplay)->Name("HeadlessRun/Replay/Level1")->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
