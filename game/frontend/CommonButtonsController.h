#pragma once
// The rate and more-games buttons several scenes share. Without an ad controller (a scene run by
// itself) they do nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class CommonButtonsController : public engine::Component {
public:
    CommonButtonsController();

    static inline engine::Ref<CommonButtonsController> instance;  // set when the component is created

    void RateClick();        // the ad controller's rate prompt
    void MoreGames_Click();  // the ad controller's more-games popup

protected:
    void Awake() override { instance = this; }
};

}  // namespace game
