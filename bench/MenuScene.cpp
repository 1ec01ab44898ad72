// The menu in a real GL window (1280x720; SDL's offscreen driver without an X display).
//
//   MenuFirstFrame  from nothing to the first menu frame on screen, as the program starts: window and
//                   GL context, systems, the start scene, its hand-over, the menu's build, frames
//                   until the menu's first frame is presented and rasterised. The first iteration is
//                   the cold start (sprites painted, clips synthesised, content read).
//   MenuFrame/page  one menu frame on a page: World::Step, the UI's quads, the renderer and the swap,
//                   waited for; all_threads_cpu is the CPU of every thread (the rasteriser's) per frame.
//   MenuIdle        the whole program (its own loop, frame pacing and skipping of unchanged frames),
//                   offline: the start scene's hand-over, then 10 s on the main menu. cpu_cores is the
//                   CPU time of those 10 s over their wall time, peak_rss_MB the process's peak resident
//                   memory at the end.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "app/Application.h"
#include "support/ContentDir.h"
#include "engine/core/World.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/PageHandler.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto s = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return s(u.ru_utime) + s(u.ru_stime);
}

double PeakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The offline hand-over takes about 5 s; the menu is measured from 8 s after the start.
constexpr double kIdleFrom = 8, kIdleFor = 10;

void UseOffscreenWithoutDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((!driver || std::string(driver) == "dummy") && !std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// A store in memory for the runs that build the world themselves.
struct MemoryStore {
    MemoryStore() { engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory()); }
    ~MemoryStore() { engine::store::PreferenceStore::SetCurrent(nullptr); }
};

struct MenuWindow {
    std::unique_ptr<engine::render::Window> window;
    std::unique_ptr<engine::render::GlRenderer> renderer;
    std::unique_ptr<engine::World> world;
    engine::ui::UiSystem* ui = nullptr;

    bool Open(benchmark::State& state) {
        window = engine::render::Window::Create({.width = 1280, .height = 720, .vsync = false, .hidden = true});
        if (!window) {
            state.SkipWithError("no OpenGL 3.3 window here (run under xvfb-run or with libegl-mesa0 installed)");
            return false;
        }
        renderer = engine::render::GlRenderer::Create(*window);
        if (!renderer) {
            state.SkipWithError("shaders failed to build");
            return false;
        }
        world = std::make_unique<engine::World>();
        game::GameSystemsOptions systems;
        systems.audioDevice = false;
        ui = &game::AddGameSystems(*world, systems);
        game::GameSetup setup;
        setup.contentDir = testing_support::ContentDir();
        game::RegisterScenes(*world, setup);
        world->LoadSceneNow(game::kStartScene);
        return true;
    }
    // One frame as the program draws it, waited for.
    void Frame() {
        world->Step(1.0 / 60.0);
        renderer->Render(*world, ui->DrawList());
        window->Present();
        glFinish();
    }
};

void BM_MenuFirstFrame(benchmark::State& state) {
    UseOffscreenWithoutDisplay();
    MemoryStore store;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        MenuWindow m;
        if (!m.Open(state)) return;
        int frames = 0;
        // The menu's first frame: the one drawn after the menu's first step, when its first page opens.
        do {
            m.Frame();
            ++frames;
        } while ((m.world->ActiveSceneName() != game::kMenuScene || !game::PageHandler::instance ||
                  game::PageHandler::instance->ShownPage().empty()) &&
                 frames < 20);
        state.SetIterationTime(Seconds(Clock::now() - start));
        state.counters["frames"] = frames;
        state.PauseTiming();
        m.world.reset();  // before the renderer's caches go
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuFirstFrame)
    ->Name("MenuFirstFrame/cold")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFirstFrame)
    ->Name("MenuFirstFrame/warm")
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The page a player sees: 0 main menu, 1 car page (the car turning), 2 level grid.
void BM_MenuFrame(benchmark::State& state) {
    UseOffscreenWithoutDisplay();
    MemoryStore store;
    MenuWindow m;
    if (!m.Open(state)) return;
    for (int i = 0; i < 3; ++i) m.Frame();
    game::PageHandler& pages = *game::PageHandler::instance;
    if (state.range(0) == 1) pages.Open_CarSelectionPage();
    if (state.range(0) == 2) pages.Open_LevelSelectionPage();
    for (int i = 0; i < 120; ++i) m.Frame();  // entrances over, the pulse running
    const double cpu0 = ProcessCpuSeconds();
    for (auto _ : state) m.Frame();
    state.counters["all_threads_cpu_ms"] =
        benchmark::Counter((ProcessCpuSeconds() - cpu0) * 1000, benchmark::Counter::kAvgIterations);
    state.SetLabel(pages.ShownPage());
    m.world.reset();
}
BENCHMARK(BM_MenuFrame)->ArgName("page")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_MenuIdle(benchmark::State& state) {
    UseOffscreenWithoutDisplay();
    const auto dir = std::filesystem::temp_directory_path() / ("skyway-menu-idle-" + std::to_string(getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak counts from here, not from earlier benchmarks
        app::Options options;
        options.dataDir = dir;
        options.offline = true;  // the start scene hands over to the menu without waiting for a download
        options.quitAfter = kIdleFrom + kIdleFor + 1;
        options.contentDir = testing_support::ContentDir();
        // The program owns the main thread; a sampler reads the process's CPU once the menu stands.
        double cpuFrom = 0, cpuTo = 0;
        std::thread sampler([&] {
            std::this_thread::sleep_for(std::chrono::duration<double>(kIdleFrom));
            cpuFrom = ProcessCpuSeconds();
            std::this_thread::sleep_for(std::chrono::duration<double>(kIdleFor));
            cpuTo = ProcessCpuSeconds();
        });
        const int rc = app::Application(options).Run();
        sampler.join();
        if (rc != 0) state.SkipWithError("the program failed; see its log in the temporary directory");
        state.counters["cpu_cores"] = (cpuTo - cpuFrom) / kIdleFor;
        state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MenuIdle)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
