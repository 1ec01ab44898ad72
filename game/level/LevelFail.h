#pragma once
// The level-fail page: the run's figures (no reward) and a retry that reloads the same game scene
// through the loading page.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace game {

class LoadingAnimation;

class LevelFail : public engine::Component {
public:
    LevelFail();

    engine::Ref<engine::ui::Text> levelScoreText;
    engine::Ref<engine::ui::Text> starsCollectedText;
    engine::Ref<engine::ui::Text> totalScoreText;
    engine::Ref<engine::ui::Text> overallScoreText;
    engine::Ref<LoadingAnimation> loadinganim;  // taken when retry is pressed

    void RetryClick();

protected:
    void OnEnable() override;
    void Start() override;
};

}  // namespace game
