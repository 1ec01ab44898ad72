#include "game/scenes/LevelLocks.h"

#include "engine/ui/Text.h"

namespace game {

void LevelLocks::OnEnable() {
    for (size_t j = 0; j < icons.size() && j < labels.size(); ++j)
        if (icons[j] && labels[j]) icons[j]->SetActive(labels[j]->GetMessage().Id() == "LOCKED");
}

}  // namespace game
