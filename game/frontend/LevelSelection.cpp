#include "game/frontend/LevelSelection.h"

#include <algorithm>
#include <string>

#include "engine/i18n/Message.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/GameSceneName.h"
#include "game/frontend/LoadingAnimation.h"
#include "game/frontend/AdReport.h"
#include "game/frontend/PageHandler.h"
#include "game/frontend/SoundManager.h"
#include "game/state/SaveData.h"

namespace game {

using engine::store::Prefs;

LevelSelection::LevelSelection() {
    RegisterMethod("CheckLevelEnable", [this] { CheckLevelEnable(); });
    RegisterMethod("UpdateCoinText", [this] { UpdateCoinText(); });
}

void LevelSelection::OnEnable() {
    PageHandler::pagetype = PageTypeEnum::levelselection;
    CheckLevelEnable();
    UpdateCoinText();
    ReportPageShown(AdScript::myPage::levelSelection, 1);
}

void LevelSelection::CheckLevelEnable() {
    // A scene that gives fewer than two tints keeps the buttons' own colours.
    const auto tint = [this](size_t j, size_t which) {
        if (j < levels.size() && levels[j] && which < lockedColor.size())
            levels[j]->SetColor(lockedColor[which].ToVec4());
    };
    const auto label = [this](size_t j, const engine::i18n::Message& text) {
        if (j < selectBtnText.size() && selectBtnText[j]) selectBtnText[j]->SetText(text);
    };
    for (size_t j = 0; j < levels.size(); ++j) {
        label(j, engine::i18n::Tr("LOCKED"));
        tint(j, 1);
    }
    const int unlocked = Prefs::GetInt(SaveData::levelUnlocked);
    for (size_t j = 0; static_cast<long long>(j) < unlocked && j < levels.size(); ++j) {
        tint(j, 0);
        label(j, engine::i18n::Tr("SELECT"));
    }
}

void LevelSelection::UpdateCoinText() {
    if (coinTxt) coinTxt->SetText(engine::i18n::Number(Prefs::GetInt(SaveData::totalCoins)));
}

void LevelSelection::LevelClick(int lvlNumber) {
    if (SoundManager* sound = SoundManager::Instance(world())) sound->PlaySound(0);
    levelNumber = lvlNumber;
    if (Prefs::GetInt(SaveData::levelUnlocked) < lvlNumber) return;  // locked: nothing more, no message

    PageHandler* pages = PageHandler::instance.Get();
    if (!pages) {
        engine::log::Get("Scene").error("level {} chosen without a page navigator; nothing loads", lvlNumber);
        return;
    }
    pages->Open_LoadingPage();

    // The pressed button names its game scene. A press that did not come through the UI (nothing
    // selected, or an object without the component) falls back to the button of that level.
    const GameSceneName* scene = nullptr;
    if (auto* ui = world().GetSystem<engine::ui::UiSystem>())
        if (engine::GameObject* selected = ui->CurrentSelected()) scene = selected->GetComponent<GameSceneName>();
    // Levels count from 1 and the vector from 0, hence the range check before level 1 reads index
    // 0.
    if (!scene && lvlNumber >= 1 && lvlNumber <= static_cast<int>(levels.size()) && levels[lvlNumber - 1])
        scene = levels[lvlNumber - 1]->gameObject().GetComponent<GameSceneName>();
    LoadingAnimation* loading = pages->loadingPage ? pages->loadingPage->GetComponent<LoadingAnimation>() : nullptr;
    if (!loading) {
        engine::log::Get("Scene").error("the menu's loading page has no loading animation; level {} cannot load",
                                        lvlNumber);
        return;
    }
    // Setting the name after the page is up is early enough, since the animation reads it only
    // once its bar reaches 0.99.
    loading->nextSceneName = scene ? scene->SceneName() : "InGame1";
}

}  // namespace game
