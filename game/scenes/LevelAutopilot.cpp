#include "game/scenes/LevelAutopilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/Autopilot.h"
#include "game/level/GameManager.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelHandler.h"

namespace game {

bool LevelAutopilot::Answer(const engine::Ref<engine::ui::Button>& button, float& shownFor) {
    if (!button || !button->gameObject().ActiveInHierarchy()) {
        shownFor = 0;
        return false;
    }
    shownFor += world().time.UnscaledDeltaTime();
    if (shownFor < reactionSeconds) return false;
    // Cleared before the press, so a page that stays open waits the full delay again.
    shownFor = 0;
    button->Press();
    return true;
}

void LevelAutopilot::Update() {
    GameManager* gm = GameManager::_instance();
    if (!gm) return;
    Answer(helpCloseButton, helpShownFor_);

    if (drive && !driver_ && gm->myCar && LevelHandler::instance) {
        // The line of the level the run activated.
        for (auto& root : LevelHandler::instance->levels) {
            if (!root || !root->ActiveSelf()) continue;
            if (auto* line = root->GetComponent<LevelDrivingLine>()) {
                driver_ = gm->myCar->AddComponent<engine::vehicle::Autopilot>();
                driver_->SetLine(line->line);
            }
            break;
        }
    }
    if (Answer(retryButton, retryShownFor_) && driver_) driver_->SetLine(driver_->line);  // from the start again
}

}  // namespace game
