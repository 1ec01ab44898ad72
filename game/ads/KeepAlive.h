#pragma once
// Marks its object to survive scene loads when it is created: the start scene's ad controller,
// configuration reader and the popups they own live for the whole run.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

class KeepAlive : public engine::Component {
protected:
    void Awake() override { world().DontDestroyOnLoad(&gameObject()); }
};

}  // namespace game
