#include "game/scenes/LevelBadge.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/frontend/LevelSelection.h"

namespace game {

std::string LevelBadge::Caption(int level) { return "LEVEL " + std::to_string(level); }

void LevelBadge::Update() {
    if (!label || shown_ == LevelSelection::levelNumber) return;
    shown_ = LevelSelection::levelNumber;
    label->SetText(Caption(shown_));
}

}  // namespace game
