#pragma once
// The rate prompt: one to five stars; four or five offer the store rating, fewer a button to go on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class RatePopUp : public engine::Component {
public:
    RatePopUp();

    engine::Ref<engine::GameObject> Bg;  // dimmed background with an image
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::ui::Text> rateDescription;
    std::vector<engine::Ref<engine::GameObject>> stars;  // the filled stars, first star first
    engine::Ref<engine::GameObject> tapToContinueBtn;
    engine::Ref<engine::GameObject> rateBtn;

    void StarClicked(int index);
    void RateYes();
    void RateClose();
    void CloseMe();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
