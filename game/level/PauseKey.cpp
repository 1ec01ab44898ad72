#include "game/level/PauseKey.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/level/GameManager.h"

namespace game {

namespace {

bool Shown(const engine::Ref<engine::GameObject>& page) { return page && page->ActiveInHierarchy(); }

bool DrivesWithP() {
    const auto& keys = engine::vehicle::ControlSettings::Shared().keys;
    for (size_t a = 0; a < engine::vehicle::KeyBindings::kActions; ++a)
        for (int slot = 0; slot < engine::vehicle::KeyBindings::kSlots; ++slot)
            if (keys.Get(static_cast<engine::vehicle::DriveAction>(a), slot) == engine::Key::P) return true;
    return false;
}

}  // namespace

void PauseKey::Update() {
    const engine::Input& in = world().input;
    if (!in.GetKeyDown(engine::Key::Pause) && !(in.GetKeyDown(engine::Key::P) && !DrivesWithP())) return;
    GameManager* gm = GameManager::_instance();
    if (!gm || gm->isLevelComplete || gm->isLevelFail) return;
    if (Shown(gm->pausePage)) {
        gm->ResumeClicked();
        return;
    }
    if (Shown(gm->helpPopup) || Shown(gm->retryPage) || Shown(gm->levelCompletePage) || Shown(gm->levelFailpage) ||
        Shown(gm->loadingPage))
        return;
    gm->PauseClicked();
}

}  // namespace game
