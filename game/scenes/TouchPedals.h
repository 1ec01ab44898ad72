#pragma once
// The on-screen driving controls of the touch scheme: while a pedal or steering button is held, the
// car's OnScreenControls say so. Several fingers can hold several buttons at once. With toggled pedals
// the pedal latched now keeps its pressed look after the finger is lifted, so the player sees what drives,
// and a tap quicker than a frame (a mouse click) still counts as a press.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/core/Ref.h"

namespace engine::vehicle {
class OnScreenControls;
}

namespace game {

class TouchPedals : public engine::Component {
public:
    engine::Ref<engine::vehicle::OnScreenControls> controls;
    engine::Ref<engine::ui::Button> gas, brake, left, right;

protected:
    void Start() override;
    void Update() override;

private:
    void GasTapped() { gasTapped_ = true; }
    void BrakeTapped() { brakeTapped_ = true; }

    engine::ui::ButtonColors gasLook_, brakeLook_;  // the pedals' own tints
    bool gasTapped_ = false, brakeTapped_ = false;
};

}  // namespace game
