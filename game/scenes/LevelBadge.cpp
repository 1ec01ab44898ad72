/*
 * Polls the shared level number and rewrites the label only when it differs from the last shown.
 */
#include "game/scenes/LevelBadge.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/frontend/LevelSelection.h"

namespace game {

void LevelBadge::Update() {
    if (!label || shown_ == LevelSelection::levelNumber) return;
    shown_ = LevelSelection::levelNumber;
    label->SetText("LEVEL " + std::to_string(shown_));
}

}  // namespace game
