#pragma once
// The on-screen driving controls of the touch scheme: while a pedal or steering button is held, the
// car's OnScreenControls say so. Several fingers can hold several buttons at once.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
}
namespace engine::vehicle {
class OnScreenControls;
}

namespace game {

class TouchPedals : public engine::Component {
public:
    engine::Ref<engine::vehicle::OnScreenControls> controls;
    engine::Ref<engine::ui::Button> gas, brake, left, right;

protected:
    void Update() override;
};

}  // namespace game
