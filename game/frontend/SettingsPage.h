#pragma once
// The settings page of the menu, in three tabs sized for a finger: sound and view (language, music,
// effects, master volume, full screen, graphics, ghost), controls (scheme and driving keys) and
// accessibility (reduced motion, camera shake, driving assists), with the coin balance and a back
// button.
//
//   SettingsPage s = BuildSettingsPage(canvas);
//   s.back->onClick.AddListener(pages, &PageHandler::Open_MenuPage);
//   pages->settingspage = s.page;
namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

namespace game {

class Settings;
class PlayerOptionsPanel;

struct SettingsPage {
    engine::GameObject* page = nullptr;  // full-screen, hidden until the navigator opens it
    Settings* settings = nullptr;
    PlayerOptionsPanel* options = nullptr;
    engine::ui::Button* back = nullptr;  // the caller wires it to the page it returns to
};

// Under `parent` (a canvas or a full-screen element). The music and sound switches reach the
// scene's SoundManager when pressed, so it may be built before or after this page.
SettingsPage BuildSettingsPage(engine::GameObject* parent);

}  // namespace game
