#include "game/level/ResultSummary.h"

#include <algorithm>

#include "engine/i18n/Message.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/Theme.h"
#include "engine/store/Prefs.h"
#include "game/frontend/LevelSelection.h"
#include "game/level/BestRuns.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerScript.h"
#include "game/level/RunHud.h"
#include "game/state/SaveData.h"

namespace game {

void ResultSummary::OnEnable() {
    const int total = std::min(LevelStarTotal(), static_cast<int>(stars.size()));
    const int got = PlayerScript::instance ? PlayerScript::instance->starCollected : 0;
    // Packed to the right of the row, closer together when a level has many.
    const float spacing = total > 0 ? std::min(kStarSpacing, kRowRoom / static_cast<float>(total)) : kStarSpacing;
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        if (!stars[i]) continue;
        stars[i]->gameObject().SetActive(i < total);
        if (auto* rect = stars[i]->gameObject().GetComponent<engine::ui::RectTransform>())
            rect->anchoredPosition.x = rightEdge - static_cast<float>(total - 1 - i) * spacing;
        stars[i]->SetSprite(Theme::IconSprite(i < got ? Icon::StarFilled : Icon::StarEmpty));
    }
    auto* caption = starsCaption ? starsCaption->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    auto* row = caption && caption->gameObject().transform.Parent()
                    ? caption->gameObject().transform.Parent()->gameObject().GetComponent<engine::ui::RectTransform>()
                    : nullptr;
    if (row && total > 0) {
        constexpr float kGap = 8;
        const float firstStarLeft = row->sizeDelta.x + rightEdge - static_cast<float>(total - 1) * spacing - kStarSize;
        caption->sizeDelta.x = std::max(kStarSize, firstStarLeft - kGap - caption->anchoredPosition.x);
    }
    if (timeText) {
        const GameManager* gm = GameManager::_instance();
        timeText->SetText(FormatRunTime(gm ? gm->RunSeconds() : 0.0f));
    }
    if (bestText) {
        const GameManager* gm = GameManager::_instance();
        const int level = LevelSelection::levelNumber;
        const BestRuns::Offer& offer = BestRuns::LastOffer();
        const std::string key = SaveData::BestTime(level);
        // A get-down level completes by its checker showing the page, without the finish flag.
        const bool complete =
            gm && (gm->isLevelComplete || (gm->levelCompletePage && gm->levelCompletePage->ActiveInHierarchy()));
        if (complete && offer.level == level && offer.newBest) bestText->SetText(engine::i18n::Tr("NEW BEST!"));
        else if (engine::store::Prefs::HasKey(key))
            bestText->SetText(
                engine::i18n::Tr("BEST {time}")
                    .Arg("time", FormatRunTime(static_cast<float>(engine::store::Prefs::GetInt(key)) / 1000.0f)));
        else bestText->SetText("");
    }
}

}  // namespace game
