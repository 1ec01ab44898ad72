// The memory the game itself controls: its heap (meshes, textures' pixels, synthesised sounds, the
// UI and its text, Bullet's world, the scene's objects) measured with the allocator's own statistics
// (glibc's mallinfo2: bytes in use), apart from what the GL driver takes. Each case builds the scene
// as the program does (RegisterScenes over the checkout's content) and steps it 3 s, headless, so no
// driver is loaded: `game_MB` is the game's heap for that scene. Then a GL window opens and the
// renderer draws 30 frames of it: `with_gl_MB` is the heap after that, the driver's share and the
// renderer's GL-side bookkeeping on top (the driver's own mappings, such as LLVM's code, are not on
// the heap and show only in resident memory, which bench_StartUp and bench_MenuScene report).
//
//   make bench BENCH=GameHeap
//
// The first case also pays what the process keeps for later scenes (the content, synthesised art).
// Without an X display it uses SDL's offscreen (EGL) driver; the GL part is skipped without GL.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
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

double HeapMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// Argument: 0 the menu, N level N.
void GameHeap(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    constexpr int kW = 1600, kH = 720;
    for (auto _ : state) {
        malloc_trim(0);
        const double before = HeapMb();
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        double game = 0, withGl = 0;
        {
            auto world = std::make_unique<engine::World>();
            engine::ui::UiSystem& ui =
                game::AddGameSystems(*world, {.audioDevice = false, .screenWidth = kW, .screenHeight = kH});
            game::GameSetup setup;
            if (level > 0) setup.level = level;
            setup.autopilot = true;
            setup.contentDir = testing_support::ContentDir();
            game::RegisterScenes(*world, setup);
            world->LoadSceneNow(game::kStartScene);
            for (int i = 0; i < 60 * 3; ++i) world->Step(1.0 / 60.0);
            ui.DrawList();
            game = HeapMb() - before;
            const char* driver = std::getenv("SDL_VIDEODRIVER");
            if ((!driver || std::string(driver) == "dummy") && !std::getenv("DISPLAY"))
                setenv("SDL_VIDEODRIVER", "offscreen", 1);
            if (auto window =
                    engine::render::Window::Create({.width = kW, .height = kH, .vsync = false, .hidden = true}))
                if (auto renderer = engine::render::GlRenderer::Create(*window)) {
                    for (int i = 0; i < 30; ++i) {
                        world->Step(1.0 / 60.0);
                        renderer->Render(*world, ui.DrawList());
                        window->Present();
                    }
                    withGl = HeapMb() - before;
                }
        }
        engine::store::PreferenceStore::SetCurrent(nullptr);
        state.counters["game_MB"] = game;
        state.counters["with_gl_MB"] = withGl;
    }
}

BENCHMARK(GameHeap)->ArgName("level")->Arg(0)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
