#pragma once
// Keeps turning about its vertical axis so that its +z axis points away from `target` (a sign whose
// face, on its -z side, follows the camera). It stays upright whatever the target's height.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class MoveDummy : public engine::Component {
public:
    engine::Ref<engine::Transform> target;  // set in the scene

protected:
    void Update() override;

private:
    bool warned_ = false;
};

}  // namespace game
