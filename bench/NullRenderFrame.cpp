// CPU cost of a frame with the null renderer: the host's step plus the full draw plan (gather, cull,
// sort, batch, shadow casters) of the 500-piece sample course, and the plan alone.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "SampleCourse.h"
#include "engine/render/NullRenderer.h"

using namespace engine;
using namespace engine::render;

namespace {

void Run(benchmark::State& state, bool stepWorld) {
    SampleCourse course;
    World& world = course.world;
    NullRenderer renderer;
    UiDrawList ui;
    ui.quads.resize(40);
    for (auto _ : state) {
        course.Advance();
        if (stepWorld) world.Step(1.0 / 60.0);
        renderer.Render(world, ui);
    }
    const RenderStats& s = renderer.Stats();
    state.counters["items"] = s.items;
    state.counters["visible"] = s.visibleItems;
    state.counters["batches"] = s.batches;
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}

void BM_NullRenderFrame(benchmark::State& state) { Run(state, true); }
void BM_NullRenderPlanOnly(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_NullRenderFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NullRenderPlanOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
