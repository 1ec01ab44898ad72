#include "game/level/VehicleGetDownChecker.h"

#include <string>

#include "engine/i18n/Message.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/frontend/UIController.h"
#include "game/level/GameManager.h"
#include "game/level/LevelData.h"

namespace game {

void VehicleGetDownChecker::Start() {
    // Without level data the count keeps its earlier value, 0 by default, and the first tagged
    // entry then completes the level.
    if (LevelData* data = LevelData::_instance.Get()) _getDownCount = static_cast<int>(data->getDownVehicles.size());
}

void VehicleGetDownChecker::OnTriggerEnter(const engine::Contact& contact) {
    if (!contact.other->CompareTag("GetDownVechicle")) return;
    --_getDownCount;
    if (UIController* ui = UIController::Instance(); ui && ui->getDownTxt)
        ui->getDownTxt->SetText(engine::i18n::Tr("Target :   {n}").Arg("n", _getDownCount));
    if (_getDownCount > 0) return;
    if (GameManager* gm = GameManager::_instance()) {
        gm->EndRun();
        if (gm->levelCompletePage) gm->levelCompletePage->SetActive(true);
    }
}

}  // namespace game
