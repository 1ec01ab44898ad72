// Frames in a real GL window at 1280x720. Without an X display it uses SDL's offscreen (EGL) driver;
// skipped without GL. Set LP_NUM_THREADS=2 to measure as on a two-core machine.
//
//   GameFrame     the program's own frame, in the scene the game opens on (Start) and on the test
//                 track: the autopilot driving, World::Step, the UI's quads, the GL renderer, the swap
//   GameStages    the same, with the rasteriser waited for after each stage, so each stage's figure
//                 holds its pixels (a little slower in all: the stages no longer overlap)
//   GameFrameLevel1, GameStagesLevel1
//                 both in level 1 with car 0, as --level 1 --car 0 starts it
//   RenderFrame   the 500-piece sample course with confetti and a HUD's worth of UI quads (heavier
//                 than the test track), renderer and swap only
//   RenderStages  the sample course by stage, as GameStages; the args vary the shadow map size
//                 and MSAA
//
// Counters are milliseconds per frame: game, ui, plan, then the GL stages (shadow, opaque, sky,
// blended, ui_gl) and present (the swap, with glFinish: what is left of the rasterising);
// all_threads_cpu is the CPU time of every thread, the rasteriser's included, per frame; triangles
// are those of the visible meshes, all cameras.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "SampleCourse.h"
#include "engine/core/World.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/TextureGen.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/Scenes.h"
#include "support/ContentDir.h"

using namespace engine;
using namespace engine::render;

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of every thread of the process (the rasteriser's too), in milliseconds: a figure that
// other work on the machine changes less than the wall clock.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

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

std::unique_ptr<Window> OpenWindow(benchmark::State& state, int msaa = 0) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((!driver || std::string(driver) == "dummy") && !std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto window = Window::Create({.vsync = false, .msaaSamples = msaa, .hidden = true});
    if (!window) state.SkipWithError("no OpenGL 3.3 window here (run under xvfb-run or with libegl-mesa0 installed)");
    return window;
}

// Per-frame sums of the stages, reported as averages.
struct StageSums {
    double game = 0, ui = 0, plan = 0, shadow = 0, opaque = 0, sky = 0, blended = 0, uiGl = 0, present = 0;
    double cpuStart = ProcessCpuMs();
    void Add(const GlFrameTimes& t) {
        plan += t.plan;
        shadow += t.shadow;
        opaque += t.opaque;
        sky += t.sky;
        blended += t.blended;
        uiGl += t.ui;
    }
    void Report(benchmark::State& state) const {
        auto avg = [](double v) { return benchmark::Counter(v, benchmark::Counter::kAvgIterations); };
        if (game > 0) state.counters["game"] = avg(game);
        if (ui > 0) state.counters["ui"] = avg(ui);
        state.counters["plan"] = avg(plan);
        state.counters["shadow"] = avg(shadow);
        state.counters["opaque"] = avg(opaque);
        state.counters["sky"] = avg(sky);
        state.counters["blended"] = avg(blended);
        state.counters["ui_gl"] = avg(uiGl);
        state.counters["present"] = avg(present);
        state.counters["all_threads_cpu"] = avg(ProcessCpuMs() - cpuStart);
    }
};

void ReportScene(benchmark::State& state, const GlRenderer& renderer, const Window& window) {
    const RenderStats& s = renderer.Stats();
    state.counters["visible"] = s.visibleItems;
    state.counters["batches"] = s.batches;
    state.counters["casters"] = s.shadowCasters;
    state.counters["triangles"] = s.triangles;
    state.SetLabel(window.GlRendererName());
}

// The program's frame in `scene` (empty: the scene the game opens on, or with `level` that level
// with car 0, as --level N --car 0 starts it); with `finishStages` each GL stage also holds its
// rasterising.
void GameFrame(benchmark::State& state, const std::string& scene, bool finishStages, int level = 0) {
    auto window = OpenWindow(state);
    if (!window) return;
    auto renderer = GlRenderer::Create(*window, {.finishStages = finishStages});
    if (!renderer) return state.SkipWithError("shaders failed to build");
    World world;
    ui::UiSystem& ui = game::AddGameSystems(world, {.audioDevice = false});
    game::GameSetup setup;
    setup.autopilot = true;
    if (level) {
        setup.level = level;
        setup.car = 0;
        setup.contentDir = testing_support::ContentDir();
    }
    game::RegisterScenes(world, setup);
    world.LoadSceneNow(scene.empty() ? game::kStartScene : scene);
    StageSums sums;
    for (auto _ : state) {
        const auto start = Clock::now();
        world.Step(1.0 / 60.0);
        const auto stepped = Clock::now();
        const UiDrawList& quads = ui.DrawList();
        const auto built = Clock::now();
        renderer->Render(world, quads);
        const auto submitted = Clock::now();
        window->Present();
        glFinish();  // count the rasteriser's work, not just the queueing
        sums.game += Ms(stepped - start);
        sums.ui += Ms(built - stepped);
        sums.present += Ms(Clock::now() - submitted);
        sums.Add(renderer->Times());
    }
    sums.Report(state);
    ReportScene(state, *renderer, *window);
}
void BM_GameFrame(benchmark::State& state, const char* scene) { GameFrame(state, scene, false); }
void BM_GameStages(benchmark::State& state, const char* scene) { GameFrame(state, scene, true); }
// Level 1 over the sea: the sea, clouds and islands around the course, the car and its rivals.
void BM_GameFrameLevel1(benchmark::State& state) { GameFrame(state, "", false, 1); }
void BM_GameStagesLevel1(benchmark::State& state) { GameFrame(state, "", true, 1); }
BENCHMARK_CAPTURE(BM_GameFrame, Start, "")->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_CAPTURE(BM_GameFrame, TestTrack, "TestTrack")->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_GameFrameLevel1)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_CAPTURE(BM_GameStages, Start, "")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_GameStages, TestTrack, "TestTrack")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GameStagesLevel1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The sample course drawn frame after frame, renderer and swap only.
void SampleCourseFrames(benchmark::State& state, int msaa, const GlRendererDesc& desc) {
    auto window = OpenWindow(state, msaa);
    if (!window) return;
    auto renderer = GlRenderer::Create(*window, desc);
    if (!renderer) return state.SkipWithError("shaders failed to build");
    SampleCourse course;
    std::vector<TexturePtr> textures;
    const UiDrawList ui = MakeHud(textures);
    StageSums sums;
    for (auto _ : state) {
        course.Advance();
        course.world.Step(1.0 / 60.0);
        renderer->Render(course.world, ui);
        const auto submitted = Clock::now();
        window->Present();
        glFinish();
        sums.present += Ms(Clock::now() - submitted);
        sums.Add(renderer->Times());
    }
    sums.Report(state);
    ReportScene(state, *renderer, *window);
}

void BM_RenderFrame(benchmark::State& state) { SampleCourseFrames(state, 0, {}); }
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_RenderStages(benchmark::State& state) {
    SampleCourseFrames(state, static_cast<int>(state.range(1)),
                       {.shadowMapSize = static_cast<int>(state.range(0)), .finishStages = true});
}
BENCHMARK(BM_RenderStages)
    ->ArgNames({"shadowMap", "msaa"})
    ->Args({1024, 0})
    ->Args({2048, 0})
    ->Args({512, 0})
    ->Args({1024, 4})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
