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

// Arguments: level, window width (2400 or 1600, 20:9), adaptive (0/1), OpenGL ES (0/1).
void PhoneFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1)), height = width * 9 / 20;
    const bool adaptiveOn = state.range(2) != 0, gles = state.range(3) != 0;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((!driver || std::string(driver) == "dummy") && !std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto window = engine::render::Window::Create(
        {.width = width, .height = height, .vsync = false, .hidden = true, .gles = gles});
    if (!window || window->IsGles() != gles)
        return state.SkipWithError(gles ? "no OpenGL ES 3.0 window here" : "no OpenGL 3.3 window here");
    auto renderer = engine::render::GlRenderer::Create(*window);
    if (!renderer) return state.SkipWithError("shaders failed to build");
    engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
    {
        engine::World world;
        engine::ui::UiSystem& ui =
            game::AddGameSystems(world, {.audioDevice = false, .screenWidth = width, .screenHeight = height});
        game::GameSetup setup;
        setup.level = level;
        setup.autopilot = true;
        setup.contentDir = testing_support::ContentDir();
        game::RegisterScenes(world, setup);
        world.LoadSceneNow(game::kStartScene);
        // Past the intro and the countdown, into the drive.
        for (int i = 0; i < 60 * 12; ++i) world.Step(1.0 / 60.0);
        std::optional<engine::render::RenderScaleController> adaptive;
        if (adaptiveOn) {
            adaptive.emplace(engine::render::RenderScaleDesc{.budgetMs = 1000.0 / 60});
            // Time to settle, as the program's first seconds of a level do, before the timed frames.
            for (int i = 0; i < 200; ++i) {
                world.Step(1.0 / 60.0);
                const auto start = Clock::now();
                renderer->Render(world, ui.DrawList());
                window->Present();
                glFinish();
                renderer->SetRenderScale(adaptive->AddFrame(Ms(Clock::now() - start)));
            }
        }
        double game = 0, gl = 0, present = 0;
        for (auto _ : state) {
            const auto start = Clock::now();
            world.Step(1.0 / 60.0);
            const auto stepped = Clock::now();
            renderer->Render(world, ui.DrawList());
            const auto submitted = Clock::now();
            window->Present();
            glFinish();
            const auto done = Clock::now();
            game += Ms(stepped - start);
            gl += Ms(submitted - stepped);
            present += Ms(done - submitted);
            // What the program's frame loop measures: the renderer's part of the frame.
            if (adaptive) renderer->SetRenderScale(adaptive->AddFrame(Ms(done - stepped)));
        }
        auto avg = [](double v) { return benchmark::Counter(v, benchmark::Counter::kAvgIterations); };
        state.counters["game"] = avg(game);
        state.counters["ui_and_gl"] = avg(gl);
        state.counters["present"] = avg(present);
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["scale"] = renderer->RenderScale();
        state.SetLabel(window->GlVersion());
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

}  // namespace
