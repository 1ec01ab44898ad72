#include "game/scenes/PageKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace game {

PageKeys* PageKeys::On(engine::GameObject* page, engine::ui::Button* confirm, engine::ui::Button* back) {
    auto* keys = page->AddComponent<PageKeys>();
    keys->confirm = confirm;
    keys->back = back;
    if (back && keys->Enabled() && page->ActiveInHierarchy() && !keys->hold_) keys->hold_.emplace(page->world());
    return keys;
}

void PageKeys::OnEnable() {
    shownFrame_ = world().time.FrameCount();
    if (back) hold_.emplace(world());
}

void PageKeys::OnDisable() { hold_.reset(); }

bool PageKeys::Uncovered(engine::ui::Button& button) const {
    auto* ui = world().GetSystem<engine::ui::UiSystem>();
    auto* rect = button.gameObject().GetComponent<engine::ui::RectTransform>();
    if (!ui || !rect) return true;
    ui->EnsureLayout();
    const engine::render::UiRect& r = rect->WindowRect();
    return ui->HandlerAt({r.x + r.width / 2, r.y + r.height / 2}) == &button.gameObject();
}

void PageKeys::Update() {
    const engine::Input& in = world().input;
    if (world().time.FrameCount() == shownFrame_) return;
    if (engine::platform::BackKey::HeldBesides(world(), hold_ ? &*hold_ : nullptr)) return;
    if (confirm && in.GetKeyDown(engine::Key::Return)) {
        if (Uncovered(*confirm)) confirm->Press();
    } else if (back && engine::platform::BackKey::WentDown(in)) {
        if (Uncovered(*back)) back->Press();
    }
}

}  // namespace game
