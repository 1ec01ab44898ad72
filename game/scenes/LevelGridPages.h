#pragma once
// The level grid in pages of a dozen levels, with arrows between them and "PAGE n / m" under them.
// Each time the grid is shown it opens on the page of the newest unlocked level, makes that level's
// button the one Return presses, and fills in every button's best stars and best time. Placed on the
// grid's page after the LevelSelection.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/scenes/PageKeys.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class LevelGridPages : public engine::Component {
public:
    static constexpr int kPerPage = 12;
    std::vector<engine::Ref<engine::GameObject>> pages;  // the grid of page i at i
    engine::Ref<engine::GameObject> previous, next;      // the arrows, hidden at either end
    engine::Ref<engine::ui::Text> pageText;
    // Level n's star icons at n-1, as many as the level has stars.
    std::vector<std::vector<engine::Ref<engine::ui::Image>>> stars;
    // Level n's best time at n-1: the fastest completed run's, empty while the level was never completed.
    std::vector<engine::Ref<engine::ui::Text>> bestTimes;
    std::vector<engine::Ref<engine::ui::Button>> buttons;  // level n's at n-1
    engine::Ref<PageKeys> keys;                            // the grid page's keys

    int Page() const { return page_; }
    void ShowPage(int index);  // clamped to the pages there are
    void NextPage() { ShowPage(page_ + 1); }
    void PreviousPage() { ShowPage(page_ - 1); }

protected:
    void OnEnable() override;

private:
    int page_ = 0;
};

// Writes the level's best stars when a run completes it: the most stars picked up in one completed
// run, never lowered.
class BestStarsRecorder : public engine::Component {
protected:
    void Update() override;

private:
    bool recorded_ = false;
};

}  // namespace game
