#include "engine/platform/BackKey.h"

#include "engine/core/World.h"

namespace engine::platform {

int BackKey::holds_ = 0;
const World* BackKey::holdWorld_ = nullptr;
const World* BackKey::releasedWorld_ = nullptr;
uint64_t BackKey::releasedFrame_ = 0;

bool BackKey::WentDown(const Input& input) {
    return input.GetKeyDown(Key::Escape) || input.GetPadButtonDown(PadButton::Back) ||
           input.GetPadButtonDown(PadButton::Start);
}

bool BackKey::Held(const World& world) { return HeldBesides(world, nullptr); }

bool BackKey::HeldBesides(const World& world, const Hold* own) {
    const int others = holds_ - (own && &own->world_ == &world ? 1 : 0);
    if (others > 0 && holdWorld_ == &world) return true;
    return releasedWorld_ == &world && releasedFrame_ == world.time.FrameCount();
}

bool BackKey::Pressed(const World& world) { return WentDown(world.input) && !Held(world); }

BackKey::Hold::Hold(const World& world) : world_(world) {
    ++holds_;
    holdWorld_ = &world;
}

BackKey::Hold::~Hold() {
    // Holds may nest, so the world is forgotten only when the count is back at zero.
    if (--holds_ == 0) holdWorld_ = nullptr;
    releasedWorld_ = &world_;
    releasedFrame_ = world_.time.FrameCount();
}

}  // namespace engine::platform
