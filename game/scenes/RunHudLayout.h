#pragma once
// The run's figures on the level's HUD and on its result pages, laid out around what the HUD already
// holds: stars and time under the level badge at the top left, the progress bar at the top in the
// middle, the speedometer at the bottom in the middle, between the phone's steering and pedals.
namespace engine {
class GameObject;
}

namespace game {

class RunHudLayout {
public:
    // Adds the figures to `hud` (a full-screen element) with the RunHud that writes them.
    static void Build(engine::GameObject* hud);
    // A result card's stars as pictures (collected filled, missed empty) in the row `starsRow`, and a
    // row with the run's time at `timeRowY` on `card`; filled each time `page` is shown.
    static void AddResult(engine::GameObject* page, engine::GameObject* card, engine::GameObject* starsRow,
                          float timeRowY);
};

}  // namespace game
