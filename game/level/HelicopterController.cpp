/*
 * FixedUpdate refreshes the target from the run's car while following is on, and LateUpdate moves
 * to whatever target is held, so one set in the scene works even with followPlayer off.
 */
#include "game/level/HelicopterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/level/GameManager.h"

namespace game {

void HelicopterController::FixedUpdate() {
    if (!followPlayer) return;
    GameManager* gm = GameManager::_instance();
    if (!gm) {
        if (!warned_) engine::log::Get("Scene").warn("'{}' has no run controller to follow", gameObject().Name());
        // Limits the warning to one per component instead of one per physics step.
        warned_ = true;
        return;
    }
    if (gm->myCar) myPlayer = &gm->myCar->transform;
}

void HelicopterController::LateUpdate() {
    if (myPlayer) transform().SetPosition(myPlayer->Position() + engine::Vec3(xOffSet, yOffSet, zOffSet));
}

}  // namespace game
