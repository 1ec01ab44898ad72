/*
 * Stands in for the game's page flow so that the ad controller can be driven by hand. Every page
 * button ends in Open, which hides all pages, shows one and then reports it with the current level
 * number. The level number lives only in this component and starts at 0, so the first
 * level-complete press reports level 1.
 */
#include "game/ads/AdsetupDummyUI.h"

#include "engine/core/Log.h"

namespace game {

AdsetupDummyUI::AdsetupDummyUI() {
    RegisterMethod("OpenMenuPage", [this] { OpenMenuPage(); });
    RegisterMethod("OpenUpgradePage", [this] { OpenUpgradePage(); });
    RegisterMethod("OpenLevelSelectionPage", [this] { OpenLevelSelectionPage(); });
    RegisterMethod("OpenInGame", [this] { OpenInGame(); });
    RegisterMethod("ShowLevelCompletePage", [this] { ShowLevelCompletePage(); });
    RegisterMethod("ShowLevelFailPage", [this] { ShowLevelFailPage(); });
    RegisterMethod("RateClicked", [this] { RateClicked(); });
}

void AdsetupDummyUI::CloseAllPages() {
    // The list holds the addresses of the references, and a page the scene left unset is skipped.
    for (auto* page : {&menu, &upgrade, &levelselection, &ingame, &levelcomplete, &levelfail})
        if (*page) (*page)->SetActive(false);
    if (AdsCanvas) AdsCanvas->SetEnabled(false);
}

// Hiding comes first because the loop also hides the page about to be shown. The page is reported
// even if its reference is unset.
void AdsetupDummyUI::Open(engine::Ref<engine::GameObject>& page, AdScript::myPage report) {
    CloseAllPages();
    if (page) page->SetActive(true);
    if (AdScript* ads = AdScript::_instance.Get()) ads->RunActions(report, levelnum);
    else engine::log::Get("Ads").warn("ad test page shown without an ad controller: nothing reported");
}

void AdsetupDummyUI::OpenMenuPage() { Open(menu, AdScript::myPage::menu); }

void AdsetupDummyUI::OpenUpgradePage() { Open(upgrade, AdScript::myPage::upgrade); }

void AdsetupDummyUI::OpenLevelSelectionPage() { Open(levelselection, AdScript::myPage::levelSelection); }

void AdsetupDummyUI::OpenInGame() { Open(ingame, AdScript::myPage::inGame); }

void AdsetupDummyUI::ShowLevelCompletePage() {
    // Counted before Open, which passes levelnum on. A later fail page reports the same number,
    // since only this button changes it.
    ++levelnum;
    Open(levelcomplete, AdScript::myPage::levelComplete);
}

void AdsetupDummyUI::ShowLevelFailPage() { Open(levelfail, AdScript::myPage::levelFail); }

void AdsetupDummyUI::RateClicked() {
    if (AdScript* ads = AdScript::_instance.Get()) ads->ShowRatePopup();
    else engine::log::Get("Ads").warn("rate pressed in the ad test scene without an ad controller");
}

}  // namespace game
