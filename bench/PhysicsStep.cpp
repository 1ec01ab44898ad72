// Cost of the physics with a car on a 300-piece track: one fixed step of Bullet alone, and one
// whole frame holding one fixed step (the car's controller and autopilot included).
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/CarController.h"
#include "game/scenes/DemoTrackLayout.h"
#include "game/scenes/RunOutcome.h"

namespace {

using namespace engine;

constexpr int kPieces = 300;

game::DemoTrack BuildTrack(World& world) {
    game::DemoTrackOptions options;
    options.autopilot = true;
    options.pillars = kPieces - 6;  // five decks and the ramp
    return game::BuildDemoTrackLayout(world, options);
}

void RestartIfDone(benchmark::State& state, const game::DemoTrack& track) {
    if (track.car->GetComponent<game::RunOutcome>()->Result() == game::RunOutcome::State::Running &&
        !track.car->GetComponent<vehicle::Autopilot>()->Finished())
        return;
    state.PauseTiming();
    state.SkipWithError("run ended inside the benchmark: lower the iteration count");
    state.ResumeTiming();
}

void BM_PhysicsStepOnly(benchmark::State& state) {
    World world;
    auto& physics = world.AddSystem<physics::PhysicsWorld>();
    game::DemoTrack track = BuildTrack(world);
    for (int i = 0; i < 300; ++i) world.Step(0.02);  // the car is up to speed on the landing deck
    for (auto _ : state) physics.FixedStep(Time::kFixedDeltaTime);
    state.counters["pieces"] = static_cast<double>(track.pieces.size());
}
BENCHMARK(BM_PhysicsStepOnly)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_FrameWithOneStep(benchmark::State& state) {
    World world;
    world.AddSystem<physics::PhysicsWorld>();
    game::DemoTrack track = BuildTrack(world);
    for (auto _ : state) {
        world.Step(0.02);
        RestartIfDone(state, track);
    }
    state.counters["pieces"] = static_cast<double>(track.pieces.size());
}
// 600 steps: 12 s of driving, the whole track up to just before the finish.
BENCHMARK(BM_FrameWithOneStep)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
