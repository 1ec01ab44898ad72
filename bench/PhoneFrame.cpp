// A frame of a level on a phone's screen held the way the game is played: 2400x1080 (20:9, as many
// pixels as 1080x2400) and 1600x720, level 1 and level 10 (the canyon's longest track, the heaviest
// scene), with the adaptive 3D resolution off (the scene at the window's size) and on (the controller
// the program runs, steering toward 60 frames a second from the frame times measured here). One run
// on OpenGL ES 3.0, the phone's GL, beside desktop OpenGL. A frame is the autopilot driving,
// World::Step, the UI's quads, the renderer and the swap, with glFinish so the rasterising counts.
// Without an X display it uses SDL's offscreen (EGL) driver; skipped without GL. Run with
// LP_NUM_THREADS=2 to measure as on a two-core machine:
//
//   LP_NUM_THREADS=2 make bench BENCH=PhoneFrame
//
// The time is the whole frame; the counters split it (milliseconds a frame), give the frame rate and
// the scale the adaptive resolution settled at (1 when off).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderScaleController.h"
#include "engine/render/Window.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/Scenes.h"
#include "support/ContentDir.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A level on a phone-sized window, driven past its intro and countdown; nullptr (the state told
// why) without GL.
struct PhoneLevel {
    std::unique_ptr<engine::render::Window> window;
    std::unique_ptr<engine::render::GlRenderer> renderer;
    engine::World world;
    engine::ui::UiSystem* ui = nullptr;
};

std::unique_ptr<PhoneLevel> OpenLevel(benchmark::State& state, int level, int width, bool gles,
                                      const engine::render::GlRendererDesc& desc = {}) {
    const int height = width * 9 / 20;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((!driver || std::string(driver) == "dummy") && !std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto p = std::make_unique<PhoneLevel>();
    p->window = engine::render::Window::Create(
        {.width = width, .height = height, .vsync = false, .hidden = true, .gles = gles});
    if (!p->window || p->window->IsGles() != gles) {
        state.SkipWithError(gles ? "no OpenGL ES 3.0 window here" : "no OpenGL 3.3 window here");
        return nullptr;
    }
    p->renderer = engine::render::GlRenderer::Create(*p->window, desc);
    if (!p->renderer) {
        state.SkipWithError("shaders failed to build");
        return nullptr;
    }
    p->ui = &game::AddGameSystems(p->world, {.audioDevice = false, .screenWidth = width, .screenHeight = height});
    game::GameSetup setup;
    setup.level = level;
    setup.autopilot = true;
    setup.contentDir = testing_support::ContentDir();
    game::RegisterScenes(p->world, setup);
    p->world.LoadSceneNow(game::kStartScene);
    // Past the intro and the countdown, into the drive.
    for (int i = 0; i < 60 * 12; ++i) p->world.Step(1.0 / 60.0);
    return p;
}

// Arguments: level, window width (2400 or 1600, 20:9), adaptive (0/1), OpenGL ES (0/1).
void PhoneFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool adaptiveOn = state.range(2) != 0;
    engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
    if (auto p = OpenLevel(state, level, static_cast<int>(state.range(1)), state.range(3) != 0)) {
        engine::World& world = p->world;
        engine::render::GlRenderer& renderer = *p->renderer;
        std::optional<engine::render::RenderScaleController> adaptive;
        if (adaptiveOn) {
            adaptive.emplace(engine::render::RenderScaleDesc{.budgetMs = 1000.0 / 60});
            // Time to settle, as the program's first seconds of a level do, before the timed frames.
            for (int i = 0; i < 200; ++i) {
                world.Step(1.0 / 60.0);
                const auto start = Clock::now();
                renderer.Render(world, p->ui->DrawList());
                p->window->Present();
                glFinish();
                renderer.SetRenderScale(adaptive->AddFrame(Ms(Clock::now() - start)));
            }
        }
        double game = 0, gl = 0, present = 0;
        for (auto _ : state) {
            const auto start = Clock::now();
            world.Step(1.0 / 60.0);
            const auto stepped = Clock::now();
            renderer.Render(world, p->ui->DrawList());
            const auto submitted = Clock::now();
            p->window->Present();
            glFinish();
            const auto done = Clock::now();
            game += Ms(stepped - start);
            gl += Ms(submitted - stepped);
            present += Ms(done - submitted);
            // What the program's frame loop measures: the GL's own time where it has a timer, or the
            // renderer's part of the frame.
            if (adaptive && renderer.HasGpuTimer()) {
                if (const std::optional<double> gpuMs = renderer.TakeGpuFrameMs())
                    renderer.SetRenderScale(adaptive->AddFrame(*gpuMs));
            } else if (adaptive) {
                renderer.SetRenderScale(adaptive->AddFrame(Ms(done - stepped)));
            }
        }
        auto avg = [](double v) { return benchmark::Counter(v, benchmark::Counter::kAvgIterations); };
        state.counters["game"] = avg(game);
        state.counters["ui_and_gl"] = avg(gl);
        state.counters["present"] = avg(present);
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["scale"] = renderer.RenderScale();
        state.SetLabel(p->window->GlVersion());
    }
    engine::store::PreferenceStore::SetCurrent(nullptr);
}

// Where a frame of level 1 goes at a fixed 3D scale (percent of the window), each GL stage finished
// before the next starts, so a stage's time is its own rasterising: the sun's shadow map, the lit
// meshes, the sky, particles and transparent meshes, the scale-up to the window, the UI, and the swap.
// Finishing each stage loses the overlap between them, so the sum is more than a frame takes.
void PhoneStages(benchmark::State& state) {
    engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
    if (auto p = OpenLevel(state, 1, static_cast<int>(state.range(0)), false, {.finishStages = true})) {
        engine::render::GlRenderer& renderer = *p->renderer;
        renderer.SetRenderScale(static_cast<float>(state.range(1)) / 100);
        engine::render::GlFrameTimes sums;
        double present = 0;
        for (auto _ : state) {
            p->world.Step(1.0 / 60.0);
            renderer.Render(p->world, p->ui->DrawList());
            const auto submitted = Clock::now();
            p->window->Present();
            glFinish();
            present += Ms(Clock::now() - submitted);
            const engine::render::GlFrameTimes& t = renderer.Times();
            sums.shadow += t.shadow, sums.opaque += t.opaque, sums.sky += t.sky, sums.blended += t.blended;
            sums.upscale += t.upscale, sums.ui += t.ui;
        }
        auto avg = [](double v) { return benchmark::Counter(v, benchmark::Counter::kAvgIterations); };
        state.counters["shadow"] = avg(sums.shadow);
        state.counters["opaque"] = avg(sums.opaque);
        state.counters["sky"] = avg(sums.sky);
        state.counters["blended"] = avg(sums.blended);
        state.counters["upscale"] = avg(sums.upscale);
        state.counters["ui"] = avg(sums.ui);
        state.counters["present"] = avg(present);
    }
    engine::store::PreferenceStore::SetCurrent(nullptr);
}

BENCHMARK(PhoneFrame)
    ->ArgNames({"level", "width", "adaptive", "gles"})
    ->ArgsProduct({{1, 10}, {2400, 1600}, {0, 1}, {0}})
    ->Args({1, 2400, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(4)
    ->UseRealTime();

BENCHMARK(PhoneStages)
    ->ArgNames({"width", "scale"})
    ->ArgsProduct({{2400, 1600}, {50, 100}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();

}  // namespace
