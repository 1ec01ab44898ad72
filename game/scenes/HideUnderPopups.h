#pragma once
// Hides a HUD element while anything of the UI covers it (a popup's or a page's dimming, an advert),
// so it does not show through the dimming, and shows it again once it is uncovered.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class HideUnderPopups : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;  // a child of this component's object

protected:
    void LateUpdate() override;
};

}  // namespace game
