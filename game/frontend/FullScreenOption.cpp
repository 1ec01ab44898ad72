#include "game/frontend/FullScreenOption.h"

#include "engine/core/World.h"
#include "engine/render/DisplayMode.h"

namespace game {

void FullScreenOption::Update() {
    if (!world().input.GetKeyDown(engine::Key::F5)) return;
    // The window the app falls back to is 1280 × 720; full screen takes the desktop's resolution.
    engine::render::DisplayMode::RequestFullScreen(!engine::render::DisplayMode::FullScreen());
}

}  // namespace game
