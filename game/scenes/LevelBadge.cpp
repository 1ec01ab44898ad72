#include "game/scenes/LevelBadge.h"

#include <string>

#include "engine/i18n/Message.h"
#include "engine/ui/Text.h"
#include "game/frontend/LevelSelection.h"

namespace game {

engine::i18n::Message LevelBadge::Caption(int level) { return engine::i18n::Tr("LEVEL {level}").Arg("level", level); }

void LevelBadge::Update() {
    if (!label || shown_ == LevelSelection::levelNumber) return;
    shown_ = LevelSelection::levelNumber;
    label->SetText(Caption(shown_));
}

}  // namespace game
