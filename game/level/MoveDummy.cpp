/*
 * Eases the object's heading, frame by frame, to point away from its target, and warns once if
 * none is set.
 */
#include "game/level/MoveDummy.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void MoveDummy::Update() {
    if (!target) {
        if (!warned_) {
            engine::log::Get("Scene").warn("'{}' turns towards no target: none is set", gameObject().Name());
            warned_ = true;
        }
        return;
    }
    engine::Transform& t = transform();
    engine::Quat look = engine::math::LookRotation(t.Position() - target->Position(), engine::math::kForward);
    // Only the turn about the vertical: the other two components go.
    look.x = 0;
    look.z = 0;
    const float length = std::sqrt(look.y * look.y + look.w * look.w);
    // Nothing is left to normalise here; dividing would give NaN, so the rotation stays.
    if (!(length > 1e-6f)) return;
    look.y /= length;
    look.w /= length;
    // A frame of 0.02 s closes 16% of the remaining turn.
    t.SetRotation(engine::math::Slerp(t.Rotation(), look, world().time.DeltaTime() * 8));
}

}  // namespace game
