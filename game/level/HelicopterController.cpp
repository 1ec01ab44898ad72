#include "game/level/HelicopterController.h"

#include "engine/core/GameObject.h"
#include "game/level/GameManager.h"

namespace game {

void HelicopterController::FixedUpdate() {
    if (!followPlayer) return;
    if (GameManager* gm = GameManager::_instance(); gm && gm->myCar) myPlayer = &gm->myCar->transform;
}

void HelicopterController::LateUpdate() {
    if (myPlayer) transform().SetPosition(myPlayer->Position() + engine::Vec3(xOffSet, yOffSet, zOffSet));
}

}  // namespace game
