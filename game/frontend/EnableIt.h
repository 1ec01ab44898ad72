#pragma once
// Shows a list of objects when it is created (objects a scene keeps hidden until it runs).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class EnableIt : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> obj;

    void EnableMe();

protected:
    void Awake() override { EnableMe(); }
};

}  // namespace game
