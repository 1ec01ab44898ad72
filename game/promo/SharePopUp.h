#pragma once
// The share prompt: sharing opens the share sheet and closes the prompt at once.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class SharePopUp : public engine::Component {
public:
    SharePopUp();

    engine::Ref<engine::GameObject> Bg;
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::ui::Text> shareDescription;

    void ShareYes();
    void ShareClose();
    void CloseMe();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
