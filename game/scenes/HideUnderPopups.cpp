#include "game/scenes/HideUnderPopups.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace game {

void HideUnderPopups::LateUpdate() {
    auto* ui = world().GetSystem<engine::ui::UiSystem>();
    auto* rect = target ? target->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!ui || !rect) return;
    // The element itself takes no hits: whatever a press at its middle would reach lies over it.
    const engine::render::UiRect& r = rect->WindowRect();
    const bool covered = ui->Raycast({r.x + r.width / 2, r.y + r.height / 2}) != nullptr;
    if (target->ActiveSelf() == covered) target->SetActive(!covered);
}

}  // namespace game
