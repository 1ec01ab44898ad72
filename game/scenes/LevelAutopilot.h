#pragma once
// The autopilot as a player of a game scene (--autopilot): once the run has chosen its car, the
// engine's Autopilot drives it along the active level's driving line; the help popup and the retry
// prompt are closed by pressing their buttons, a moment after they appear (real time, as the help
// popup stops the game's clock), and after a retry the autopilot starts its line again.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
}
namespace engine::vehicle {
class Autopilot;
}

namespace game {

class LevelAutopilot : public engine::Component {
public:
    engine::Ref<engine::ui::Button> helpCloseButton;  // the help popup's close button
    engine::Ref<engine::ui::Button> retryButton;      // the retry prompt's button
    float reactionSeconds = 0.6f;                     // unscaled seconds before a prompt is answered
    bool drive = true;                                // off: only the prompts are answered (a replay drives the car)

    engine::vehicle::Autopilot* Driver() const { return driver_.Get(); }

protected:
    void Update() override;

private:
    // Presses `button` once its page has been shown for reactionSeconds; true when it pressed.
    bool Answer(const engine::Ref<engine::ui::Button>& button, float& shownFor);

    engine::Ref<engine::vehicle::Autopilot> driver_;
    float helpShownFor_ = 0, retryShownFor_ = 0;
};

}  // namespace game
