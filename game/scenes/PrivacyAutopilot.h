#pragma once
// The autopilot's hand on the privacy popup (--autopilot): accepts it a moment after it shows, as a
// player would, so an unattended run on a fresh store goes on past it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
}

namespace game {

class PrivacyAutopilot : public engine::Component {
public:
    engine::Ref<engine::ui::Button> accept;
    float delaySeconds = 1;  // unscaled: the game stands still under the popup

    // On the popup (which runs it only while shown), pressing its "Accept" button.
    static PrivacyAutopilot* Attach(engine::GameObject& popup);

protected:
    void Update() override;
    void OnDisable() override { waited_ = 0; }

private:
    float waited_ = 0;
};

}  // namespace game
