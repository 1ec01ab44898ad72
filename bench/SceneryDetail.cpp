// The scenes' landscapes in a real GL window at 1280x720 (SDL's offscreen driver without X; skipped
// without GL), with the detail switch on and off, the camera on the course, beside an island or mesa
// (near) and far out (far). Counters: draw batches, triangles and visible renderers per frame, and
// milliseconds of game step and of GL work (glFinish included).
//
//   make bench BENCH=SceneryDetail
//   LP_NUM_THREADS=2 ./build-release/bench_SceneryDetail   (as on a two-core machine)
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "game/level/TerrainLOD.h"
#include "game/scenes/CanyonEnvironment.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/SeaEnvironment.h"
#include "support/ContentDir.h"

using namespace engine;
using namespace engine::render;

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

enum View { kCourse, kNear, kFar };

void Landscape(benchmark::State& state, bool canyon, View view, bool detailSwitch) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((!driver || std::string(driver) == "dummy") && !std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto window = Window::Create({.vsync = false, .hidden = true});
    if (!window) return state.SkipWithError("no OpenGL 3.3 window here");
    auto renderer = GlRenderer::Create(*window);
    if (!renderer) return state.SkipWithError("shaders failed to build");
    World world;
    game::GameSystemsOptions options;
    options.audioDevice = false;
    ui::UiSystem& ui = game::AddGameSystems(world, options);
    world.Build([&] {
        const game::EnvironmentLooks& looks = game::GameContent::Get(testing_support::ContentDir()).environments;
        if (canyon) game::CanyonEnvironment::Build(world, looks.canyon);
        else game::SeaEnvironment::Build(world, looks.sea);
        GameObject* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->farClipPlane = 2500;
        // The chase camera's height over a deck, looking along the course.
        Vec3 at{0, 14, 150}, look{0, 10, 400};
        if (view != kCourse) {
            // Beside the first group (near), or out past every group's far distance (far).
            const Vec3 group = world.FindIncludingInactive("High 0")->transform.Position();
            const Vec3 out = glm::normalize(Vec3(group.x - 40, 0, group.z - 300));
            at = view == kNear ? group + out * 160.0f + Vec3(0, 30, 0) : group + out * 900.0f + Vec3(0, 60, 0);
            look = view == kNear ? group : Vec3(40, -60, 300);
        }
        cam->transform.SetPosition(at);
        cam->transform.LookAt(look);
    });
    // Let the partners hide and the switch settle (one interval and a frame).
    for (int i = 0; i < 20; ++i) world.Step(1.0 / 60.0);
    if (!detailSwitch) {
        // Every high version drawn, as a scene without the switch would.
        for (auto* lod : world.FindObjectsOfType<game::TerrainLOD>()) {
            lod->SetEnabled(false);
            if (lod->LOD0) lod->LOD0->SetEnabled(true);
            if (lod->LOD1) lod->LOD1->SetEnabled(false);
            if (lod->LOD2) lod->LOD2->SetEnabled(false);
        }
    }
    double game = 0, gl = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        world.Step(1.0 / 60.0);
        const auto stepped = Clock::now();
        renderer->Render(world, ui.DrawList());
        window->Present();
        glFinish();
        game += Ms(stepped - start);
        gl += Ms(Clock::now() - stepped);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["game_ms"] = game / frames;
    state.counters["gl_ms"] = gl / frames;
    const RenderStats& s = renderer->Stats();
    state.counters["batches"] = s.batches;
    state.counters["triangles"] = s.triangles;
    state.counters["visible"] = s.visibleItems;
    state.SetLabel(window->GlRendererName());
}

void BM_Sea(benchmark::State& state) {
    Landscape(state, false, static_cast<View>(state.range(0)), state.range(1) != 0);
}
void BM_Canyon(benchmark::State& state) {
    Landscape(state, true, static_cast<View>(state.range(0)), state.range(1) != 0);
}

// Args: view (0 on the course, 1 near a group, 2 far out), detail switch (1 on, 0 every high version).
BENCHMARK(BM_Sea)
    ->ArgNames({"view", "switch"})
    ->Args({kCourse, 1})
    ->Args({kCourse, 0})
    ->Args({kNear, 1})
    ->Args({kNear, 0})
    ->Args({kFar, 1})
    ->Args({kFar, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_Canyon)
    ->ArgNames({"view", "switch"})
    ->Args({kCourse, 1})
    ->Args({kCourse, 0})
    ->Args({kNear, 1})
    ->Args({kNear, 0})
    ->Args({kFar, 1})
    ->Args({kFar, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
