#include "game/level/LevelComplete.h"

#include <climits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/SoundManager.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerScript.h"
#include "game/state/SaveData.h"
#include "game/ads/AdScript.h"

namespace game {

using engine::store::Prefs;

LevelComplete::LevelComplete() {
    RegisterMethod("NextClick", [this] { NextClick(); });
}

void LevelComplete::OnEnable() {
    if (SoundManager* sound = SoundManager::Instance(world())) sound->StopBgSound();

    const int n = LevelSelection::levelNumber;
    const int unlocked = Prefs::GetInt(SaveData::levelUnlocked);
    if (n >= unlocked && unlocked < INT_MAX) Prefs::SetInt(SaveData::levelUnlocked, unlocked + 1);

    GameManager* gm = GameManager::_instance();
    levelScore = 0;
    if (gm && n >= 1 && n <= static_cast<int>(gm->levelScore.size())) {
        levelScore = gm->levelScore[n - 1];
    } else {
        // A reward list shorter than the level list (or no level chosen) pays nothing rather than
        // reading past its end.
        engine::log::Get("Scene").warn("no reward for level {}: the reward list has {} entries", n,
                                       gm ? gm->levelScore.size() : 0);
    }

    // A balance near the top of the integer range stays there rather than wrapping negative.
    const long long total = static_cast<long long>(Prefs::GetInt(SaveData::totalCoins)) + levelScore;
    const int newTotal = total > INT_MAX ? INT_MAX : total < INT_MIN ? INT_MIN : static_cast<int>(total);
    Prefs::SetInt(SaveData::totalCoins, newTotal);

    if (levelScoreText) levelScoreText->SetText(std::to_string(levelScore));
    if (starsCollectedText)
        starsCollectedText->SetText(std::to_string(PlayerScript::instance ? PlayerScript::instance->starCollected : 0));
    if (totalScoreText) totalScoreText->SetText(std::to_string(newTotal));
    if (overallScoreText && totalScoreText) overallScoreText->SetText(totalScoreText->GetText());

    if (AdScript::_instance) AdScript::_instance->RunActions(AdScript::myPage::levelComplete, n);
    if (gm) gm->Invoke("StopCar", 1);
}

void LevelComplete::NextClick() {
    // The page may be shown while an effect camera plays in slow motion; its end dies with this scene,
    // so the menu would otherwise run at that scale.
    world().SetTimeScale(1);
    GameManager* gm = GameManager::_instance();
    if (gm && gm->loadingPage) gm->loadingPage->SetActive(true);
    world().LoadScene("Menu");
}

}  // namespace game
