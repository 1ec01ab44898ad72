#pragma once
// The exit page the back key opens: quit, stay, rate the game, the maker's other games and the exit
// advert. The game is paused while it shows (time scale 0) and runs on when it is hidden (1), even
// when a pause page under it had stopped time.
#include "engine/core/Component.h"

namespace engine {
class World;
}
namespace engine::ui {
class Image;
}

namespace game {

class ExitPage : public engine::Component {
public:
    ExitPage();

    void Yes();            // quits the app
    void No();             // hides the page
    void RateUs();         // the ad controller's rate action
    void MoreGamesLink();  // the account's developer page
    void ExitGameLink();   // the exit advert's link from the configuration

    struct Built {
        ExitPage* page;
        engine::ui::Image* exitAdImage;  // the exit advert's picture, also the advert's button
    };
    // The page, hidden, on a canvas of its own that survives scene loads (PopupLayers::kExitPage).
    static Built Build(engine::World& world);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
