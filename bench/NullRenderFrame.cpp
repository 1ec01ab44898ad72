// CPU cost of a frame with the null renderer: the host's step plus the full draw plan (gather, cull,
// sort, batch, shadow casters) of the 500-piece sample course, and the plan alone.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SampleScene.h"

using namespace engine;
using namespace engine::render;

namespace {

void Run(benchmark::State& state, bool stepWorld) {
    World world;
    GameObject* camera = nullptr;
    world.Build([&] { camera = SampleScene::Build(world, {.trackPieces = 500, .confetti = true}); });
    NullRenderer renderer;
    UiDrawList ui;
    ui.quads.resize(40);
    const Vec3 start = camera->transform.Position();
    const std::vector<ParticleEmitter*> effects = world.FindObjectsOfType<ParticleEmitter>();
    int frame = 0;
    for (auto _ : state) {
        // A fresh confetti burst every two seconds, as at a finish.
        if (frame % 120 == 0)
            for (ParticleEmitter* e : effects) e->Play();
        camera->transform.SetPosition(start + Vec3(0, 0, static_cast<float>(frame % 600) * 0.1f));
        if (stepWorld) world.Step(1.0 / 60.0);
        renderer.Render(world, ui);
        ++frame;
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
