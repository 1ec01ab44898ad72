#include "game/level/MaterialOffSet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void MaterialOffSet::Start() {
    rend = gameObject().GetComponent<engine::render::MeshRenderer>();
    if (!rend) engine::log::Get("Scene").warn("'{}' has no renderer to scroll", gameObject().Name());
}

void MaterialOffSet::Update() {
    if (!rend) return;
    const float s = static_cast<float>(world().time.Now()) * ScrollSpeed;
    // The renderer's own copy: other users of the shared material stay still.
    rend->OwnMaterial().mainTextureOffset = axis == OffSetAxis::x ? engine::Vec2(s, 0) : engine::Vec2(0, s);
}

}  // namespace game
