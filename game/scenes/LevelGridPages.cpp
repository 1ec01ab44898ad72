#include "game/scenes/LevelGridPages.h"

#include <algorithm>
#include <string>

#include "engine/i18n/Message.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/GameIcons.h"
#include "game/frontend/LevelSelection.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerScript.h"
#include "game/level/RunHud.h"
#include "game/state/SaveData.h"

namespace game {

using engine::store::Prefs;

void LevelGridPages::ShowPage(int index) {
    const int count = static_cast<int>(pages.size());
    if (count == 0) return;
    page_ = std::clamp(index, 0, count - 1);
    for (int i = 0; i < count; ++i)
        if (pages[i]) pages[i]->SetActive(i == page_);
    if (previous) previous->SetActive(page_ > 0);
    if (next) next->SetActive(page_ + 1 < count);
    if (pageText)
        pageText->SetText(engine::i18n::Tr("PAGE {page} / {pages}").Arg("page", page_ + 1).Arg("pages", count));
}

void LevelGridPages::OnEnable() {
    const int newest = std::max(1, Prefs::GetInt(SaveData::levelUnlocked, 1));
    ShowPage((std::min(newest, static_cast<int>(stars.size())) - 1) / kPerPage);
    if (keys && newest <= static_cast<int>(buttons.size())) keys->confirm = buttons[static_cast<size_t>(newest) - 1];
    for (size_t level = 0; level < stars.size(); ++level) {
        const int best = Prefs::GetInt(SaveData::BestStars(static_cast<int>(level) + 1), 0);
        for (size_t s = 0; s < stars[level].size(); ++s)
            if (stars[level][s])
                stars[level][s]->SetSprite(
                    GameIcons::Make(static_cast<int>(s) < best ? Icon::StarFilled : Icon::StarEmpty, 24));
    }
    for (size_t level = 0; level < bestTimes.size(); ++level) {
        if (!bestTimes[level]) continue;
        const std::string key = SaveData::BestTime(static_cast<int>(level) + 1);
        bestTimes[level]->SetText(Prefs::HasKey(key) ? FormatRunTime(static_cast<float>(Prefs::GetInt(key)) / 1000.0f)
                                                     : std::string());
    }
}

void BestStarsRecorder::Update() {
    GameManager* gm = GameManager::_instance();
    if (recorded_ || !gm || !gm->isLevelComplete || !PlayerScript::instance) return;
    recorded_ = true;
    const int level = LevelSelection::levelNumber;
    if (level < 1) return;
    const std::string key = SaveData::BestStars(level);
    if (PlayerScript::instance->starCollected > Prefs::GetInt(key, 0))
        Prefs::SetInt(key, PlayerScript::instance->starCollected);
}

}  // namespace game
