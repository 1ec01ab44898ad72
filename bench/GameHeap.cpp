// The memory the game itself controls: its heap (meshes, textures' pixels, synthesised sounds, the
// UI and its text, Bullet's world, the scene's objects) measured with the allocator's own statistics
// (glibc's mallinfo2: bytes in use, mapped blocks included), apart from what the GL driver takes. Each case builds the
// scene as the program does (RegisterScenes over the checkout's content) and steps it 3 s, headless, so no driver is
// loaded: `headless_MB` is the game's heap for that scene. Then a GL window opens and the renderer draws 30 frames of
// it: `with_gl_MB` is the heap after that, `game_MB` the game's share (the headless heap and the art painted on its
// first draw), and `driver_MB` the rest (the driver's heap and the renderer's GL-side bookkeeping; the driver's own
// mappings, such as LLVM's code, are not on the heap and show only in resident memory, which bench_StartUp and
// bench_MenuScene report). `gl_textures_MB` is what the GL copies of the drawn textures take, every mipmap level
// included (where the driver keeps them depends on the driver). Each case runs in a process of its own, as the program
// started with `--level N` would.
//
// By kind, after the GL frames (so that art painted on its first draw is in): `meshes_MB` the
// vertex and index arrays of every mesh renderer's mesh, active or not; `textures_MB` the pixels of
// their materials' textures; `ui_MB` the pixels of the UI's pictures (every image's sprite, and the
// textures of the frame's UI quads: rendered strings, drawn shapes); `audio_MB` the samples of the
// scene's sound players' clips (a clip makes them on its first play, which a run without a device
// never reaches: the benchmark has them made, as playing would; a device adds a copy in its format);
// `bullet_MB` every byte Bullet holds, counted by its own allocation hook. `other_MB` is the rest of
// `game_MB`: objects and components, content, draw plans, caches of later scenes.
//
//   make bench BENCH=GameHeap
//
// Without an X display it uses SDL's offscreen (EGL) driver; the GL part is skipped without GL.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/Scenes.h"
#include "support/ContentDir.h"

namespace {

constexpr double kMb = 1024.0 * 1024.0;
// Bytes in use: in the arenas, and in blocks large enough for glibc to map on their own (a picture's
// pixels), which the arenas' count leaves out.
double HeapMb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / kMb;
}

// Bullet's allocations through its own hook: each block carries its size in front.
std::atomic<int64_t> gBulletBytes{0};
constexpr size_t kHeader = 16;
void* BulletAlloc(size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) return nullptr;
    *reinterpret_cast<size_t*>(block) = size;
    gBulletBytes += int64_t(size);
    return block + kHeader;
}
void BulletFree(void* p) {
    if (!p) return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    gBulletBytes -= int64_t(*reinterpret_cast<size_t*>(block));
    std::free(block);
}
// Set before any Bullet allocation: at start-up, with the benchmark's other statics.
[[maybe_unused]] const bool gBulletHooked = [] {
    btAlignedAllocSetCustom(&BulletAlloc, &BulletFree);
    return true;
}();

template <class T>
size_t VectorBytes(const std::vector<T>& v) {
    return v.capacity() * sizeof(T);
}
size_t MeshBytes(const engine::render::Mesh& m) {
    return VectorBytes(m.positions) + VectorBytes(m.normals) + VectorBytes(m.uvs) + VectorBytes(m.colors) +
           VectorBytes(m.indices);
}
// A texture's pixels once painted (a painter that has not run yet holds none).
size_t PixelBytes(const engine::render::Texture* t) { return t && t->IsPainted() ? VectorBytes(t->Pixels()) : 0; }

struct Kinds {
    double meshes = 0, textures = 0, ui = 0, audio = 0, bullet = 0;
    double Sum() const { return meshes + textures + ui + audio + bullet; }
};

// Each mesh, texture and clip counted once, however many users share it.
Kinds Measure(const engine::World& world, const engine::render::UiDrawList& drawList) {
    Kinds k;
    std::unordered_set<const void*> seen;
    auto first = [&seen](const void* p) { return p && seen.insert(p).second; };
    size_t meshes = 0, textures = 0, ui = 0, audio = 0;
    for (auto* r : world.FindObjectsOfType<engine::render::MeshRenderer>(true)) {
        if (first(r->mesh.get())) meshes += MeshBytes(*r->mesh);
        if (r->material && first(r->material->texture.get())) textures += PixelBytes(r->material->texture.get());
    }
    for (auto* image : world.FindObjectsOfType<engine::ui::Image>(true))
        if (image->HasSprite() && first(image->GetSprite()->Texture().get()))
            ui += PixelBytes(image->GetSprite()->Texture().get());
    for (const auto& t : drawList.keepAlive)
        if (first(t.get())) ui += PixelBytes(t.get());
    for (auto* source : world.FindObjectsOfType<engine::audio::AudioSource>(true)) {
        const auto& clip = source->Clip();
        if (clip && first(clip.get())) audio += clip->Samples().size_bytes();
    }
    k.meshes = double(meshes) / kMb;
    k.textures = double(textures) / kMb;
    k.ui = double(ui) / kMb;
    k.audio = double(audio) / kMb;
    k.bullet = double(gBulletBytes.load()) / kMb;
    return k;
}

struct Figures {
    double game = 0, withGl = 0, painted = 0, glTextures = 0;
    Kinds kinds;
};

// One scene from nothing, as `--level N` starts the program: the world, its systems and the scene,
// stepped 3 s headless, then 30 frames drawn.
Figures Build(int level) {
    constexpr int kW = 1600, kH = 720;
    Figures f;
    malloc_trim(0);
    const double before = HeapMb();
    engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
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
        for (auto* source : world->FindObjectsOfType<engine::audio::AudioSource>(true))
            if (source->Clip()) source->Clip()->Samples();
        const Kinds headless = Measure(*world, ui.DrawList());
        f.game = HeapMb() - before;
        f.kinds = headless;
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if ((!driver || std::string(driver) == "dummy") && !std::getenv("DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (auto window = engine::render::Window::Create({.width = kW, .height = kH, .vsync = false, .hidden = true}))
            if (auto renderer = engine::render::GlRenderer::Create(*window)) {
                for (int i = 0; i < 30; ++i) {
                    world->Step(1.0 / 60.0);
                    renderer->Render(*world, ui.DrawList());
                    window->Present();
                }
                f.withGl = HeapMb() - before;
                f.glTextures = double(renderer->CachedTextureBytes()) / kMb;
                f.kinds = Measure(*world, ui.DrawList());
                // Art painted on its first draw is the game's, not the driver's.
                f.painted = f.kinds.textures + f.kinds.ui - headless.textures - headless.ui;
            }
    }
    engine::store::PreferenceStore::SetCurrent(nullptr);
    return f;
}

// Argument: 0 the menu, N level N. Forked before anything is built, so no case finds the art,
// sounds and content an earlier one made.
void GameHeap(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            const Figures f = Build(level);
            const bool sent = write(fds[1], &f, sizeof f) == ssize_t(sizeof f);
            _exit(sent ? 0 : 1);
        }
        close(fds[1]);
        Figures f;
        const bool got = child > 0 && read(fds[0], &f, sizeof f) == ssize_t(sizeof f);
        close(fds[0]);
        int status = 0;
        if (child > 0) waitpid(child, &status, 0);
        if (!got) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        state.counters["headless_MB"] = f.game;
        state.counters["game_MB"] = f.game + f.painted;
        state.counters["with_gl_MB"] = f.withGl;
        state.counters["driver_MB"] = f.withGl > 0 ? f.withGl - f.game - f.painted : 0;
        state.counters["gl_textures_MB"] = f.glTextures;
        state.counters["meshes_MB"] = f.kinds.meshes;
        state.counters["textures_MB"] = f.kinds.textures;
        state.counters["ui_MB"] = f.kinds.ui;
        state.counters["audio_MB"] = f.kinds.audio;
        state.counters["bullet_MB"] = f.kinds.bullet;
        state.counters["other_MB"] = f.game + f.painted - f.kinds.Sum();
    }
}

BENCHMARK(GameHeap)->ArgName("level")->Arg(0)->Arg(1)->Arg(10)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
