/*
 * Stops the background sound and runs the fail page's ad actions when the page is enabled, then
 * fills in the figures in Start. Retry names the active game scene to the loading page's
 * LoadingAnimation, so it does not load the scene itself.
 */
#include "game/level/LevelFail.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LoadingAnimation.h"
#include "game/frontend/SoundManager.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerScript.h"
#include "game/state/SaveData.h"
#include "game/ads/AdScript.h"

namespace game {

LevelFail::LevelFail() {
    RegisterMethod("RetryClick", [this] { RetryClick(); });
}

void LevelFail::OnEnable() {
    if (AdScript::_instance) AdScript::_instance->RunActions(AdScript::myPage::levelFail, LevelSelection::levelNumber);
    if (SoundManager* sound = SoundManager::Instance(world())) sound->StopBgSound();
}

void LevelFail::Start() {
    if (levelScoreText) levelScoreText->SetText("0");
    if (starsCollectedText)
        starsCollectedText->SetText(std::to_string(PlayerScript::instance ? PlayerScript::instance->starCollected : 0));
    // The saved balance is shown as it stands; failing adds nothing to it.
    if (totalScoreText) totalScoreText->SetText(std::to_string(engine::store::Prefs::GetInt(SaveData::totalCoins)));
    // Copies the text just set, so it has to follow the line above.
    if (overallScoreText && totalScoreText) overallScoreText->SetText(totalScoreText->GetText());
}

void LevelFail::RetryClick() {
    // As the run controller's own retry does: a fail during an effect camera leaves the slow-motion
    // scale set, and its end dies with the scene the retry replaces.
    world().SetTimeScale(1);
    GameManager* gm = GameManager::_instance();
    // Without a loading page, the click does no more than reset the time scale.
    if (!gm || !gm->loadingPage) return;
    gm->loadingPage->SetActive(true);
    loadinganim = gm->loadingPage->GetComponent<LoadingAnimation>();
    if (!loadinganim) return;
    const std::string& scene = world().ActiveSceneName();
    // In a scene with another name, nextSceneName keeps the value it had.
    if (scene == "InGame1") loadinganim->nextSceneName = "InGame1";
    else if (scene == "InGame2") loadinganim->nextSceneName = "InGame2";
}

}  // namespace game
