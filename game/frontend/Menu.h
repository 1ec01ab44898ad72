#pragma once
// The main menu page: shows the coin balance and reports the page to the ad controller each time it
// is shown.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace game {

class Menu : public engine::Component {
public:
    engine::Ref<engine::ui::Text> coinTxt;

    void UpdateCoinText();

protected:
    void OnEnable() override;
};

}  // namespace game
