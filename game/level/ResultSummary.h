#pragma once
// What a result page shows of the run besides its coins: a star picture for each of the level's
// stars (filled for those collected), the time from "GO" and the level's best time.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class ResultSummary : public engine::Component {
public:
    // Star pictures, left to right; those beyond the level's total are hidden.
    std::vector<engine::Ref<engine::ui::Image>> stars;
    float rightEdge = 0;  // the right edge of the last star, right-anchored in its row
    // The stars row's caption (left-anchored in the same row): its box ends before the first star, so
    // a long caption or a larger text size shrinks it rather than running under the stars.
    engine::Ref<engine::ui::Text> starsCaption;
    engine::Ref<engine::ui::Text> timeText;
    // The level's best time ("BEST 0:15.4"), or "NEW BEST!" when this completed run set it.
    engine::Ref<engine::ui::Text> bestText;

    static constexpr float kStarSpacing = 50;  // canvas units between star centres
    static constexpr float kRowRoom = 260;     // the row's width the stars may take
    static constexpr float kStarSize = 46;

protected:
    void OnEnable() override;
};

}  // namespace game
