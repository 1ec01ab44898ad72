#pragma once
// The menu scene's page navigator: one full-screen page at a time (main menu, settings, level grid,
// car page), the loading page laid over them when a level is chosen. Each page change plays the
// page-change sound 0.5 s later. On load it seeds the core progress keys of a first run and opens
// the main menu, or the car page once a level has been played in this run.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/frontend/PageTypeEnum.h"

namespace game {

class PageHandler : public engine::Component {
public:
    PageHandler();

    static inline engine::Ref<PageHandler> instance;  // the navigator of the loaded menu scene

    engine::Ref<engine::GameObject> menuPage;
    engine::Ref<engine::GameObject> settingspage;
    engine::Ref<engine::GameObject> levelSelectionPage;
    engine::Ref<engine::GameObject> carSelectionPage;
    engine::Ref<engine::GameObject> loadingPage;  // carries the LoadingAnimation
    engine::Ref<engine::GameObject> carsParent;   // the 3D car models, shown only with the car page

    static inline PageTypeEnum pagetype = PageTypeEnum::menu;  // the page shown last

    void Open_MenuPage();
    void Open_SettingsPage();
    void Open_LevelSelectionPage();
    void Open_CarSelectionPage();
    void Open_LoadingPage();  // over the current page, which stays beneath it

    // Waits 0.5 s, then plays the page-change sound; one per page change, side by side.
    engine::Sequence SwapSound();

    // The page a player sees now: "loading" while the loading page is up, else the shown page's
    // name ("menu", "settings", "levelselection", "carselection"); "" when none is shown.
    std::string ShownPage() const;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static void Show(const engine::Ref<engine::GameObject>& page, bool on);
    void StartSwapSound();

    std::string reported_;  // the page last written to the run report
};

}  // namespace game
