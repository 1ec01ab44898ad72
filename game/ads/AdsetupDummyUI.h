#pragma once
// The ad test scene's stand-in for the game's pages: each button shows one dummy page and reports it
// to the ad controller as the real page would, with a level number that the level-complete button
// counts up. Hiding the pages also switches the ads canvas off.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdScript.h"

namespace game {

class AdsetupDummyUI : public engine::Component {
public:
    AdsetupDummyUI();

    engine::Ref<engine::ui::Canvas> AdsCanvas;
    engine::Ref<engine::GameObject> menu;
    engine::Ref<engine::GameObject> upgrade;
    engine::Ref<engine::GameObject> levelselection;
    engine::Ref<engine::GameObject> ingame;
    engine::Ref<engine::GameObject> levelcomplete;
    engine::Ref<engine::GameObject> levelfail;

    void OpenMenuPage();
    void OpenUpgradePage();
    void OpenLevelSelectionPage();
    void OpenInGame();
    void ShowLevelCompletePage();  // counts the level up first
    void ShowLevelFailPage();
    void RateClicked();

    int LevelNumber() const { return levelnum; }

protected:
    void Start() override { OpenMenuPage(); }

private:
    void CloseAllPages();
    void Open(engine::Ref<engine::GameObject>& page, AdScript::myPage report);

    int levelnum = 0;
};

}  // namespace game
