// From nothing to the first frame of the opening scene, headless: systems, clips, scene build, first
// step. Also the process's resident memory once the scene stands. StartUp/level<N> is `--level N`:
// the opening scene hands over to the level in its first frame, so the level scene is set up before
// anything is on screen. No window here: no GL upload or shader compile, and the scenery's detail
// versions, made on their first draw, are never made.
#include <benchmark/benchmark.h>

#include <fstream>
#include <unistd.h>

#include "support/ContentDir.h"
#include "engine/core/World.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/Scenes.h"

namespace {

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void StartUp(benchmark::State& state) {
    double rss = 0;
    for (auto _ : state) {
        engine::World world;
        game::AddGameSystems(world, {.audioDevice = false});
        game::RegisterScenes(world);
        world.LoadSceneNow(game::kStartScene);
        world.Step(1.0 / 60);
        rss = ResidentMegabytes();
        benchmark::DoNotOptimize(world.ObjectCount());
    }
    state.counters["resident_MB"] = rss;
}
void StartUpLevel(benchmark::State& state) {
    game::GameSetup setup;
    setup.level = static_cast<int>(state.range(0));
    setup.contentDir = testing_support::ContentDir();
    for (auto _ : state) {
        engine::World world;
        game::AddGameSystems(world, {.audioDevice = false});
        game::RegisterScenes(world, setup);
        world.LoadSceneNow(game::kStartScene);
        world.Step(1.0 / 60);
        benchmark::DoNotOptimize(world.ObjectCount());
    }
}

// The first iteration is the cold start (clips synthesised); later ones are scene reloads.
BENCHMARK(StartUp)->Name("StartUp/cold")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StartUp)->Name("StartUp/warm")->Unit(benchmark::kMillisecond);
// Level 1 stands over the sea, level 2 in the canyon.
BENCHMARK(StartUpLevel)->Name("StartUp/level")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
