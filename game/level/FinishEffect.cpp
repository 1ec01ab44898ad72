/*
 * Switches on the listed finish effects, skipping empty references.
 */
#include "game/level/FinishEffect.h"

namespace game {

void FinishEffect::ShowParticleEffect() {
    for (const auto& effect : effects)
        if (effect) effect->SetActive(true);
}

}  // namespace game
