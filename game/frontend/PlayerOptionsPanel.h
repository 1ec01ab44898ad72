#pragma once
// The player's options on the settings page: the music and sound switches' looks, the control scheme,
// the driving keys with their rebinding, the camera-shake comfort switch, full screen and the privacy
// consent. Every change is stored at once and reaches the car, the window, the analytics and the ad
// networks as it is made.
#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/platform/BackKey.h"
#include "engine/vehicle/KeyBindings.h"
#include "game/frontend/PlayerOptions.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class PlayerOptionsPanel : public engine::Component {
public:
    static constexpr int kBindings =
        static_cast<int>(engine::vehicle::KeyBindings::kActions) * engine::vehicle::KeyBindings::kSlots;

    engine::Ref<engine::ui::Button> musicSwitch, soundSwitch, shakeSwitch, fullScreenSwitch;
    engine::Ref<engine::ui::Button> ghostSwitch;     // off, same car, best of all, in turn
    engine::Ref<engine::ui::Button> graphicsSwitch;  // auto, high, medium, low, in turn
    engine::Ref<engine::ui::Button> reducedMotionSwitch, autoThrottleSwitch, highContrastSwitch, steerAssistSwitch;
    engine::Ref<engine::ui::Button> pedalsSwitch;    // hold or tap
    engine::Ref<engine::ui::Button> textSizeSwitch;  // 100, 125, 150 %, in turn
    engine::Ref<engine::ui::Button> consentSwitch;   // the privacy popup's consent, given or taken back
    std::array<engine::Ref<engine::ui::Button>, kControlSchemeCount> schemeButtons;
    // By action, then slot: binding b is action b / 2, slot b % 2.
    std::array<engine::Ref<engine::ui::Button>, kBindings> keyButtons;
    engine::Ref<engine::ui::Text> prompt;            // says which key is awaited
    engine::Ref<engine::ui::Button> languageButton;  // names the language the game speaks
    // The page's tabs: a button, the card it shows and the mark that tells the chosen one.
    struct Tab {
        engine::Ref<engine::ui::Button> button;
        engine::Ref<engine::GameObject> card, mark;
    };
    static constexpr int kTabs = 3;
    std::array<Tab, kTabs> tabs;

    // Shows that tab's card alone; the page opens on the first. Tab and Shift+Tab (a pad's shoulder
    // buttons) go round them.
    void SelectTab(int tab);
    int SelectedTab() const { return tab_; }
    void SelectScheme(int scheme);
    void ToggleCameraShake();
    void ToggleFullScreen();
    void ToggleReducedMotion();
    void ToggleAutoThrottle();
    void ToggleHighContrast();
    void ToggleSteerAssist();
    void TogglePedals();
    void CycleTextSize();
    void ToggleConsent();
    void CycleGhost();
    void CycleGraphics();
    // The next of the game's languages, stored as the player's choice; every page redraws in it.
    void NextLanguage();
    // The next key pressed drives `binding`; Escape cancels, Backspace leaves the slot empty.
    void BeginRebind(int binding);
    void CancelRebind();
    void ResetKeys();
    // Shows every option as stored.
    void Refresh();

    int AwaitedBinding() const { return awaiting_; }
    static const char* ActionCaption(engine::vehicle::DriveAction action);

protected:
    void OnEnable() override;
    void OnDisable() override { CancelRebind(); }
    void Update() override;

private:
    void Bind(engine::Key key);

    int awaiting_ = -1;
    int tab_ = 0;
    // While a key is awaited the back key belongs to this page: Escape cancels and opens nothing.
    std::optional<engine::platform::BackKey::Hold> backHold_;
};

}  // namespace game
