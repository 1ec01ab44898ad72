// A whole headless run of the demo track by the autopilot at 60 frames per second: how many game
// seconds are simulated per wall-clock second (goal: 500 or more).
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/DemoTrack.h"
#include "engine/vehicle/RunOutcome.h"

namespace {

using namespace engine;

void BM_HeadlessDemoRun(benchmark::State& state) {
    double gameSeconds = 0;
    int completed = 0, runs = 0;
    for (auto _ : state) {
        World world;
        world.AddSystem<physics::PhysicsWorld>();
        vehicle::DemoTrackOptions options;
        options.autopilot = true;
        vehicle::DemoTrack track = vehicle::BuildDemoTrack(world, options);
        auto* outcome = track.car->GetComponent<vehicle::RunOutcome>();
        for (int frame = 0; frame < 60 * 40 && outcome->Result() == vehicle::RunOutcome::State::Running; ++frame)
            world.Step(1.0 / 60.0);
        gameSeconds += world.time.Now();
        completed += outcome->IsComplete();
        ++runs;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["completed_share"] = runs ? static_cast<double>(completed) / runs : 0.0;
    state.counters["game_s_per_run"] = runs ? gameSeconds / runs : 0.0;
}
BENCHMARK(BM_HeadlessDemoRun)->Unit(benchmark::kMillisecond);

}  // namespace
