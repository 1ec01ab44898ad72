#include "game/frontend/PageHandler.h"

#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/frontend/SoundManager.h"
#include "game/state/RunReport.h"
#include "game/state/SaveData.h"
#include "game/state/SceneVisits.h"

namespace game {

using engine::store::Prefs;

PageHandler::PageHandler() {
    RegisterMethod("Open_MenuPage", [this] { Open_MenuPage(); });
    RegisterMethod("Open_SettingsPage", [this] { Open_SettingsPage(); });
    RegisterMethod("Open_LevelSelectionPage", [this] { Open_LevelSelectionPage(); });
    RegisterMethod("Open_CarSelectionPage", [this] { Open_CarSelectionPage(); });
    RegisterMethod("Open_LoadingPage", [this] { Open_LoadingPage(); });
}

void PageHandler::Awake() {
    SceneVisits::menu = true;  // a game scene reached from here never uses its test set-up
    instance = this;
    SaveData::SeedFirstRun();
}

void PageHandler::Start() {
    if (SceneVisits::inGame) Open_CarSelectionPage();
    else Open_MenuPage();
    if (SoundManager* sound = SoundManager::Instance(world())) sound->PlayBgSound(0);
}

// An unassigned page is skipped, so a scene may leave some out.
void PageHandler::Show(const engine::Ref<engine::GameObject>& page, bool on) {
    if (page) page->SetActive(on);
}

void PageHandler::Open_MenuPage() {
    Show(menuPage, true);
    Show(settingspage, false);
    Show(levelSelectionPage, false);
    Show(carSelectionPage, false);
    Show(carsParent, false);
    StartSwapSound();
}

void PageHandler::Open_SettingsPage() {
    Show(settingspage, true);
    Show(menuPage, false);
    Show(levelSelectionPage, false);
    Show(carSelectionPage, false);
    Show(carsParent, false);
    StartSwapSound();
}

void PageHandler::Open_LevelSelectionPage() {
    Show(settingspage, false);
    Show(menuPage, false);
    Show(levelSelectionPage, true);
    Show(carsParent, false);
    Show(carSelectionPage, false);
    StartSwapSound();
}

// The one page that also turns the car models on; each of the other page openers turns them off.
void PageHandler::Open_CarSelectionPage() {
    Show(carsParent, true);
    Show(settingspage, false);
    Show(menuPage, false);
    Show(levelSelectionPage, false);
    Show(carSelectionPage, true);
    StartSwapSound();
}

// Hides nothing and plays no page-change sound. No method here takes the loading page down again;
// it goes when the scene changes.
void PageHandler::Open_LoadingPage() { Show(loadingPage, true); }

void PageHandler::StartSwapSound() { StartSequence("SwapSound", SwapSound()); }

engine::Sequence PageHandler::SwapSound() {
    co_await engine::WaitSeconds{0.5f};
    // The sound manager is looked up after the wait, not held across it, and without one the
    // change stays silent.
    if (SoundManager* sound = SoundManager::Instance(world())) sound->PlaySound(1);
}

std::string PageHandler::ShownPage() const {
    const auto shown = [](const engine::Ref<engine::GameObject>& page) { return page && page->ActiveInHierarchy(); };
    // Tested first because the loading page lies over a page that is still active and would
    // otherwise be named instead.
    if (shown(loadingPage)) return "loading";
    if (shown(menuPage)) return PageTypeName(PageTypeEnum::menu);
    if (shown(settingspage)) return PageTypeName(PageTypeEnum::settings);
    if (shown(levelSelectionPage)) return PageTypeName(PageTypeEnum::levelselection);
    if (shown(carSelectionPage)) return PageTypeName(PageTypeEnum::carselection);
    return "";
}

void PageHandler::LateUpdate() {
    // Polling the visible page also catches changes made without the Open_ methods. The report is
    // written only when the name differs from the last one.
    std::string page = ShownPage();
    if (page == reported_) return;
    reported_ = std::move(page);
    // Uses `reported_` because `page` has just been moved from.
    RunReport::Set("page", reported_);
}

void PageHandler::OnDestroy() {
    // The page belongs to this scene: a game scene's report must not carry the menu's.
    RunReport::Fields().erase("page");
}

}  // namespace game
