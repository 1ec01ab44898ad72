#include "game/level/LevelData.h"

#include <string>

#include "engine/i18n/Message.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"
#include "game/frontend/UIController.h"
#include "game/level/GameManager.h"
#include "game/level/IntroCamAnim.h"

namespace game {

void LevelData::Start() {
    for (auto& cam : effectCams)
        if (cam) cam->SetActive(false);

    GameManager* gm = GameManager::_instance();
    if (gametype == GameTypeEnum::getDownVehicles) {
        if (UIController* ui = UIController::Instance(); ui && ui->getDownTxt)
            ui->getDownTxt->SetText(
                engine::i18n::Tr("Target  :   {n}").Arg("n", static_cast<long long>(getDownVehicles.size())));
        if (gm && gm->getDownVehicleUI) gm->getDownVehicleUI->SetActive(true);
    } else if (gm && gm->getDownVehicleUI) {
        gm->getDownVehicleUI->SetActive(false);
    }

    if (!IntroCamAnim::_instance && gm) gm->EnableControlls();

    if (skyboxMat) {
        auto& settings = engine::render::RenderSettings::Of(world());
        settings.skybox = skyboxMat;
        settings.fogColor = myFogColor.ToVec4();
    }
}

}  // namespace game
