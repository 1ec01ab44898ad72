// A frame of level 1 on a 20:9 phone's screen, 2400x1080 (the phone held the way the game is
// played: as many pixels as 1080x2400), once on desktop OpenGL and once on OpenGL ES 3.0, the phone's
// GL: the autopilot driving, World::Step, the UI's quads, the renderer and the swap, with glFinish
// so the rasterising counts. Without an X display it uses SDL's offscreen (EGL) driver; skipped
// without GL. Run with LP_NUM_THREADS=2 to measure as on a two-core machine:
//
//   LP_NUM_THREADS=2 make bench BENCH=PhoneFrame
//
// The time is the whole frame; the counters split it (milliseconds a frame).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/Scenes.h"
#include "support/ContentDir.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr int kWidth = 2400, kHeight = 1080;

void PhoneFrame(benchmark::State& state) {
    const bool gles = state.range(0) != 0;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((!driver || std::string(driver) == "dummy") && !std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto window = engine::render::Window::Create(
        {.width = kWidth, .height = kHeight, .vsync = false, .hidden = true, .gles = gles});
    if (!window || window->IsGles() != gles)
        return state.SkipWithError(gles ? "no OpenGL ES 3.0 window here" : "no OpenGL 3.3 window here");
    auto renderer = engine::render::GlRenderer::Create(*window);
    if (!renderer) return state.SkipWithError("shaders failed to build");
    engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
    {
        engine::World world;
        engine::ui::UiSystem& ui =
            game::AddGameSystems(world, {.audioDevice = false, .screenWidth = kWidth, .screenHeight = kHeight});
        game::GameSetup setup;
        setup.level = 1;
        setup.autopilot = true;
        setup.contentDir = testing_support::ContentDir();
        game::RegisterScenes(world, setup);
        world.LoadSceneNow(game::kStartScene);
        // Past the intro and the countdown, into the drive.
        for (int i = 0; i < 60 * 12; ++i) world.Step(1.0 / 60.0);
        double game = 0, gl = 0, present = 0;
        for (auto _ : state) {
            const auto start = Clock::now();
            world.Step(1.0 / 60.0);
            const auto stepped = Clock::now();
            renderer->Render(world, ui.DrawList());
            const auto submitted = Clock::now();
            window->Present();
            glFinish();
            game += Ms(stepped - start);
            gl += Ms(submitted - stepped);
            present += Ms(Clock::now() - submitted);
        }
        auto avg = [](double v) { return benchmark::Counter(v, benchmark::Counter::kAvgIterations); };
        state.counters["game"] = avg(game);
        state.counters["ui_and_gl"] = avg(gl);
        state.counters["present"] = avg(present);
        state.SetLabel(window->GlVersion());
    }
    engine::store::PreferenceStore::SetCurrent(nullptr);
}

BENCHMARK(PhoneFrame)->ArgName("gles")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace
