/*
 * Switches its own object off while being enabled if isRadeDone returns 1.
 */
#include "game/promo/CheckRateButton.h"

#include "engine/core/GameObject.h"
#include "game/state/GameEnumsData.h"

namespace game {

void CheckRateButton::OnEnable() {
    if (GameEnumsData::isRadeDone() == 1) gameObject().SetActive(false);
}

}  // namespace game
