// The host's own cost per frame: 10,000 components with per-frame, late and per-step moments that do
// almost nothing, so what is measured is the frame's bookkeeping. Budget: < 100 ns per component.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

class Busy : public engine::Component {
public:
    Busy() {
        RegisterMethod("Ping", [this] { ++pings; });
    }
    int frames = 0, steps = 0, pings = 0;

protected:
    void Start() override { InvokeRepeating("Ping", 0.5f, 0.5f); }
    void Update() override { ++frames; }
    void LateUpdate() override { benchmark::DoNotOptimize(frames); }
    void FixedUpdate() override { ++steps; }
};

void HostFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    for (int i = 0; i < count / 10; ++i) {
        auto* root = world.CreateObject("piece " + std::to_string(i));
        for (int j = 0; j < 10; ++j) world.CreateObject("part", root)->AddComponent<Busy>();
    }
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    // Seconds per component per frame, printed with an SI prefix (e.g. "40n").
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(HostFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
