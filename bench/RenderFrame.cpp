// Frame time in a real GL window: the 500-piece sample course with confetti and a HUD's worth of UI
// quads at 1280x720. Without an X display it uses SDL's offscreen (EGL) driver; skipped without GL.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "SampleCourse.h"
#include "engine/core/World.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/TextureGen.h"
#include "engine/render/Window.h"

using namespace engine;
using namespace engine::render;

namespace {

UiDrawList MakeHud(std::vector<TexturePtr>& textures) {
    UiDrawList ui;
    textures.push_back(TextureGen::Gradient(4, 64, {1.0f, 0.8f, 0.2f, 1}, {1.0f, 0.5f, 0.1f, 1}));
    textures.push_back(TextureGen::Checker(64, 4, {1, 1, 1, 1}, {0.8f, 0.8f, 0.8f, 1}));
    for (int i = 0; i < 40; ++i) {
        UiQuad q;
        q.texture = (i % 3 == 0) ? nullptr : textures[static_cast<size_t>(i) % 2].get();
        q.rect = {20.0f + static_cast<float>(i % 10) * 120.0f, 20.0f + static_cast<float>(i / 10) * 160.0f, 100, 60};
        q.color = {1, 1, 1, (i % 2) ? 0.85f : 1.0f};
        ui.quads.push_back(q);
    }
    return ui;
}

void BM_RenderFrame(benchmark::State& state) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((!driver || std::string(driver) == "dummy") && !std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto window = Window::Create({.vsync = false, .hidden = true});
    if (!window) {
        state.SkipWithError("no OpenGL 3.3 window here (run under xvfb-run or with libegl-mesa0 installed)");
        return;
    }
    auto renderer = GlRenderer::Create(*window);
    if (!renderer) {
        state.SkipWithError("shaders failed to build");
        return;
    }
    SampleCourse course;
    World& world = course.world;
    std::vector<TexturePtr> textures;
    const UiDrawList ui = MakeHud(textures);
    for (auto _ : state) {
        course.Advance();
        world.Step(1.0 / 60.0);
        renderer->Render(world, ui);
        window->Present();
        glFinish();  // count the rasteriser's work, not just the queueing
    }
    const RenderStats& s = renderer->Stats();
    state.counters["items"] = s.items;
    state.counters["visible"] = s.visibleItems;
    state.counters["batches"] = s.batches;
    state.counters["casters"] = s.shadowCasters;
    state.counters["particles"] = s.particles;
    state.SetLabel(window->GlRendererName());
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
