#pragma once
// The autopilot as a tester of the ad test scene (--scene AdTest --autopilot): it presses the scene's
// buttons in their order, one every few seconds of real time, waiting while an advert is on screen
// (the simulated networks' autoplayer closes it), and goes round again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
}

namespace game {

class AdTestAutopilot : public engine::Component {
public:
    std::vector<engine::Ref<engine::ui::Button>> buttons;  // pressed in this order
    float stepSeconds = 2;                                 // unscaled seconds between two presses

    int Pressed() const { return pressed_; }

protected:
    void Update() override;

private:
    float waited_ = 0;
    int pressed_ = 0;
};

}  // namespace game
