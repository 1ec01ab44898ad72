/*
 * Fills the waypoint list once in Awake, so children added later are not part of the path; a child
 * without a marker still counts as a waypoint.
 */
#include "game/level/BirdsPathContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void BirdsPathContainer::Awake() {
    for (engine::Transform* child : transform().Children()) {
        waypoints.emplace_back(child);
        if (auto* marker = child->gameObject().GetComponent<engine::render::MeshRenderer>()) marker->SetEnabled(false);
        else
            engine::log::Get("Scene").warn("waypoint '{}' of '{}' has no marker to hide", child->gameObject().Name(),
                                           gameObject().Name());
    }
}

}  // namespace game
