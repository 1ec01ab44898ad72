/*
 * Looks the car up anew on every update, so one that appears or is replaced mid-run is followed.
 */
#include "game/level/CamLookAt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/level/GameManager.h"

namespace game {

void CamLookAt::Update() {
    GameManager* gm = GameManager::_instance();
    if (!gm || !gm->myCar) return;
    transform().LookAt(gm->myCar->transform.Position(), engine::math::kUp);
}

}  // namespace game
