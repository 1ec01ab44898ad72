#pragma once
// The full-screen menu advert, shown once after start-up: a tap opens its link and closes it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class MenuAdHandler : public engine::Component {
public:
    static inline engine::Ref<MenuAdHandler> _instance;

    void MenuAdImageClick();
    void CloseMenuAd();

protected:
    void Awake() override { _instance = this; }
};

}  // namespace game
