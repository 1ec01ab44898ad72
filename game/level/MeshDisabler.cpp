/*
 * Switches off the renderer on its own object once, in Start, and logs a warning when there is
 * none.
 */
#include "game/level/MeshDisabler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void MeshDisabler::Start() {
    if (auto* mesh = gameObject().GetComponent<engine::render::MeshRenderer>()) mesh->SetEnabled(false);
    else engine::log::Get("Scene").warn("'{}' has no mesh to hide", gameObject().Name());
}

}  // namespace game
