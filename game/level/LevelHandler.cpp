/*
 * Shortens the level camera's view on level 6 and on no other, taking the level number from
 * GameManager while testing and from LevelSelection otherwise.
 */
#include "game/level/LevelHandler.h"

#include "engine/render/Camera.h"
#include "game/frontend/LevelSelection.h"
#include "game/level/GameManager.h"

namespace game {

void LevelHandler::SetCamFov() {
    GameManager* gm = GameManager::_instance();
    const int level = gm && gm->isTesting ? gm->myCurrentLevelNumber : LevelSelection::levelNumber;
    if (level != 6 || !mainCam) return;
    if (auto* cam = mainCam->GetComponent<engine::render::Camera>()) cam->farClipPlane = 65;
}

}  // namespace game
