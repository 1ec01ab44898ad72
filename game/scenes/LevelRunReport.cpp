#include "game/scenes/LevelRunReport.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/store/Prefs.h"
#include "game/frontend/LevelSelection.h"
#include "game/level/CarHandler.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerScript.h"
#include "game/state/CarChoice.h"
#include "game/state/RunReport.h"
#include "game/state/SaveData.h"

namespace game {

void LevelRunReport::Awake() { LateUpdate(); }

void LevelRunReport::LateUpdate() {
    GameManager* gm = GameManager::_instance();
    if (gm && std::string_view(outcome_) == "running") {
        // A get-down level completes by its checker showing the page, without the finish flag.
        const bool completePage = gm->levelCompletePage && gm->levelCompletePage->ActiveSelf();
        const bool failPage = gm->levelFailpage && gm->levelFailpage->ActiveSelf();
        if (gm->isLevelComplete || completePage) outcome_ = "complete";
        else if (gm->isLevelFail || failPage) outcome_ = "fail";
    }
    int car = CarChoice::vehicleIndex;
    if (gm && gm->myCar && CarHandler::instance) {
        const auto& cars = CarHandler::instance->cars;
        for (size_t i = 0; i < cars.size(); ++i)
            if (cars[i].Get() == gm->myCar.Get()) car = static_cast<int>(i);
    }
    const int stars = PlayerScript::instance ? PlayerScript::instance->starCollected : 0;
    const bool pageShown = gm && ((gm->levelCompletePage && gm->levelCompletePage->ActiveSelf()) ||
                                  (gm->levelFailpage && gm->levelFailpage->ActiveSelf()));
    // The store is read only when something the report shows may have changed (the reward is paid as
    // the complete page opens), not on every frame.
    const Shown now{LevelSelection::levelNumber, car, outcome_, stars, pageShown};
    if (shown_ && *shown_ == now) return;
    shown_ = now;
    RunReport::Set("level", now.level);
    RunReport::Set("car", now.car);
    RunReport::Set("outcome", now.outcome);
    RunReport::Set("stars", now.stars);
    RunReport::Set("totalCoins", engine::store::Prefs::GetInt(SaveData::totalCoins));
    RunReport::Set("levelUnlocked", engine::store::Prefs::GetInt(SaveData::levelUnlocked));
}

}  // namespace game
