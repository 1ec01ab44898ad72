#pragma once
// The waypoints of a bird path: the direct children of its object, in child order, each carrying a
// trigger volume tagged "birdpath". Their marker meshes are hidden when the path is created; their
// triggers keep working.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class BirdsPathContainer : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> waypoints;

protected:
    void Awake() override;
};

}  // namespace game
