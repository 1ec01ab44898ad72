// A long headless run of every scene with random input, as a restless player with a keyboard, a
// mouse, fingers and a pad would give it: nothing may crash, trip the sanitizers (`make asan` runs
// this) or leak memory once warmed up. Labelled "soak" in CTest: `ctest -LE soak` leaves it out.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of live heap bytes (GCC ships no header for it); malloc's figures do not
// see the sanitizer's allocator.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "engine/core/World.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/Scenes.h"
#include "support/WorldFixture.h"

namespace {

constexpr int kFramesPerScene = 100'000;
// Each scene is loaded afresh for every segment, the control schemes in turn; the heap is compared
// at the end of whole rounds of the three schemes, after the first round has warmed everything up.
constexpr int kSegments = 12;
constexpr int kSchemes = 3;
constexpr int kWidth = 1280, kHeight = 720;
// Caches and pools may still settle after the first round; a leak of a few bytes a frame does not.
constexpr int64_t kHeapSlack = 1 << 20;

// Bytes the program holds on the heap now.
int64_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
}

// Random input for one frame: keys held and released, the pointer moved and pressed, touches begun,
// moved and ended, pad buttons and sticks.
class RestlessPlayer {
public:
    explicit RestlessPlayer(unsigned seed) : rng_(seed) {}

    void Feed(engine::Input& input) {
        if (Chance(0.3)) {
            const auto key = static_cast<engine::Key>(Uniform(1, static_cast<int>(engine::Key::Count) - 1));
            input.QueueKey(key, Chance(0.5));
        }
        if (Chance(0.02)) input.QueueKeyTap(Chance(0.5) ? engine::Key::R : engine::Key::Escape);
        if (Chance(0.2)) input.QueuePointerMove(RandomPoint());
        if (Chance(0.05)) input.QueuePointerButton(Chance(0.5));
        if (Chance(0.1)) {
            const int id = Uniform(0, 3);
            const auto phase = static_cast<engine::TouchPhase>(Uniform(0, 3));
            input.QueueTouch(id, RandomPoint(), phase);
        }
        if (Chance(0.1)) {
            const int button = Uniform(0, static_cast<int>(engine::PadButton::Count) - 1);
            input.QueuePadButton(static_cast<engine::PadButton>(button), Chance(0.5));
        }
        if (Chance(0.2)) {
            const int axis = Uniform(0, static_cast<int>(engine::PadAxis::Count) - 1);
            const float value = std::uniform_real_distribution<float>(-1.2f, 1.2f)(rng_);
            input.QueuePadAxis(static_cast<engine::PadAxis>(axis), value);
        }
    }

private:
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    engine::Vec2 RandomPoint() {
        // Now and then just off the screen, as a mouse dragged past the window's edge.
        return {std::uniform_real_distribution<float>(-20, kWidth + 20)(rng_),
                std::uniform_real_distribution<float>(-20, kHeight + 20)(rng_)};
    }
    std::mt19937 rng_;
};

// The same input on every run, so a failure comes back on the next one; SKYWAY_SOAK_SEED tries another.
constexpr unsigned kDefaultSeed = 7919;

unsigned Seed() {
    if (const char* other = std::getenv("SKYWAY_SOAK_SEED"))
        return static_cast<unsigned>(std::strtoul(other, nullptr, 10));
    return kDefaultSeed;
}

TEST(Soak, EverySceneTakesRandomInputWithoutCrashOrLeak) {
    const unsigned seed = Seed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (replay with SKYWAY_SOAK_SEED)");
    RestlessPlayer player(seed);
    auto& controls = engine::vehicle::ControlSettings::Shared();
    const int savedScheme = controls.controlType;

    for (int scene = 0;; ++scene) {
        // The program's own set-up, headless: no sound device, the draw planned without GL.
        engine::World world;
        engine::ui::UiSystem& ui =
            game::AddGameSystems(world, {.audioDevice = false, .screenWidth = kWidth, .screenHeight = kHeight});
        game::RegisterScenes(world);
        engine::render::NullRenderer renderer({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        // Scenes go by build index from 0; the first index past the last logs that it has no scene.
        world.LoadScene(scene);
        world.Step(testing_support::kFrame);
        if (world.ActiveSceneBuildIndex() != scene) {
            EXPECT_GT(scene, 0) << "no scene to soak";
            break;  // every scene, by build index, has had its turn
        }
        SCOPED_TRACE("scene " + world.ActiveSceneName());

        std::vector<int64_t> roundEnds;
        for (int segment = 0; segment < kSegments; ++segment) {
            controls.controlType = segment % kSchemes;
            world.LoadScene(scene);
            for (int frame = 0; frame < kFramesPerScene / kSegments; ++frame) {
                player.Feed(world.input);
                world.Step(testing_support::kFrame);
                renderer.Render(world, ui.DrawList());
            }
            if (segment % kSchemes == kSchemes - 1) roundEnds.push_back(LiveHeapBytes());
        }
        // The first round warms up; every later one ends where the second did, give or take.
        for (size_t round = 2; round < roundEnds.size(); ++round) {
            EXPECT_LT(roundEnds[round] - roundEnds[1], kHeapSlack)
                << "heap grew from " << roundEnds[1] << " to " << roundEnds[round] << " bytes by round " << round + 1;
        }
    }
    controls.controlType = savedScheme;
}

}  // namespace
