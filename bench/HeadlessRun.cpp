// The program's own headless run, as `skyway-stunts --headless --autopilot --quit-after 120` makes
// it: start-up (data directory, store, log, systems, the opening scene) and 120 s of the test track
// at 60 frames a second, the autopilot driving. Counts game seconds per wall-clock second, start-up
// included, from the run's own report.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/Application.h"

namespace {

void BM_HeadlessProgramRun(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("skyway-bench-" + std::to_string(::getpid()));
    double gameSeconds = 0;
    int completed = 0, runs = 0;
    for (auto _ : state) {
        app::Options options;
        options.headless = true;
        options.autopilot = true;
        options.quitAfter = 120.0;
        options.dataDir = dir;
        options.reportFile = dir / "report.json";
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
BENCHMARK(BM_HeadlessProgramRun)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
