/*
 * Hands the rate and more-games buttons to the ad controller, looked up at each press; without
 * one, a press only leaves a log line.
 */
#include "game/frontend/CommonButtonsController.h"

#include "engine/core/Log.h"
#include "game/ads/AdScript.h"

namespace game {

CommonButtonsController::CommonButtonsController() {
    RegisterMethod("RateClick", [this] { RateClick(); });
    RegisterMethod("MoreGames_Click", [this] { MoreGames_Click(); });
}

void CommonButtonsController::RateClick() {
    if (AdScript::_instance) AdScript::_instance->ShowRatePopup();
    else engine::log::Get("Ads").info("rate pressed without an ad controller");
}

void CommonButtonsController::MoreGames_Click() {
    if (AdScript::_instance) AdScript::_instance->ShowMoreGames();
    else engine::log::Get("Ads").info("more games pressed without an ad controller");
}

}  // namespace game
