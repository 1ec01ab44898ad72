#include "game/level/BirdsPathContainer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void BirdsPathContainer::Awake() {
    for (engine::Transform* child : transform().Children()) {
        waypoints.emplace_back(child);
        if (auto* marker = child->gameObject().GetComponent<engine::render::MeshRenderer>()) marker->SetEnabled(false);
    }
}

}  // namespace game
