#pragma once
// Hides its own mesh on its first frame; the object stays active, so its colliders and triggers still
// work (markers a designer sees while building a level).
#include "engine/core/Component.h"

namespace game {

class MeshDisabler : public engine::Component {
protected:
    void Start() override;
};

}  // namespace game
