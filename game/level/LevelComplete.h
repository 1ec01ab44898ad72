#pragma once
// The level-complete page. Showing it is what pays the level's reward and unlocks the next level
// (so leaving the app on this page keeps both); its next button goes back to the menu.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace game {

class LevelComplete : public engine::Component {
public:
    LevelComplete();

    int levelScore = 0;  // the reward this completion paid
    engine::Ref<engine::ui::Text> levelScoreText;
    engine::Ref<engine::ui::Text> starsCollectedText;
    engine::Ref<engine::ui::Text> totalScoreText;
    engine::Ref<engine::ui::Text> overallScoreText;

    void NextClick();

protected:
    void OnEnable() override;
};

}  // namespace game
