#pragma once
// The promotion's controls where a player meets them: on the main menu the rate button (hidden once
// rated), the more-games button, the free-gift button and the two more-games tiles; on a result page
// the game-over link and the two sibling-game links.
namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}
namespace engine::i18n {
class Message;
}

namespace game {

class MenuPromotion {
public:
    // Fills the main menu page's "Rate Slot", "More Games Slot" and "Free Gift Slot" and adds the tiles.
    static void FillMainMenu(engine::GameObject* page);
    // A row of three small links on a result page: the game-over advert and the two sibling games.
    static void AddResultLinks(engine::GameObject* page);
    // A small caption under a round button, saying what it does.
    static void LabelUnder(engine::ui::Button* button, const engine::i18n::Message& caption);
};

}  // namespace game
