#pragma once
// The facilities every scene of the game relies on, added to a world once at start-up: physics,
// tweens, audio, the render settings and registry, the UI and the simulated ad networks. The program, the tests and the
// benchmarks set worlds up the same way.
#include "engine/core/World.h"
#include "engine/services/AdSettings.h"

namespace engine::ui {
class UiSystem;
}

namespace game {

struct GameSystemsOptions {
    bool audioDevice = true;  // false: sounds play silently on the clock (headless)
    int screenWidth = 1280;
    int screenHeight = 720;
    engine::services::AdSettings ads{};  // how the simulated ad networks behave
};

engine::ui::UiSystem& AddGameSystems(engine::World& world, const GameSystemsOptions& options = {});

}  // namespace game
