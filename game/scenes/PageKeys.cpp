#include "game/scenes/PageKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"

namespace game {

PageKeys* PageKeys::On(engine::GameObject* page, engine::ui::Button* confirm, engine::ui::Button* back) {
    auto* keys = page->AddComponent<PageKeys>();
    keys->confirm = confirm;
    keys->back = back;
    if (back && keys->Enabled() && page->ActiveInHierarchy() && !keys->hold_) keys->hold_.emplace(page->world());
    return keys;
}

void PageKeys::OnEnable() {
    if (back) hold_.emplace(world());
}

void PageKeys::OnDisable() { hold_.reset(); }

void PageKeys::Update() {
    const engine::Input& in = world().input;
    if (engine::platform::BackKey::HeldBesides(world(), hold_ ? &*hold_ : nullptr)) return;
    if (confirm && in.GetKeyDown(engine::Key::Return)) confirm->Press();
    else if (back && engine::platform::BackKey::WentDown(in)) back->Press();
}

}  // namespace game
