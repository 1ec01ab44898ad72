#pragma once
// A bird flying its path's waypoints in a loop: every frame it closes `smooth` of the way to the next
// waypoint per second (spherical interpolation of the position vectors) and turns along the leg it
// flies; entering a "birdpath" trigger sends it on to the next waypoint. It switches its animation
// between flapping ("FlyMode", 3 to 9 s) and gliding ("FlyModeStay", 3 to 14 s), whole seconds of game
// time drawn from a seedable source.
#include <cstdint>
#include <random>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::anim {
class Animator;
}

namespace game {

class BirdsPathContainer;

class BirdsController : public engine::Component {
public:
    BirdsController();

    engine::Ref<engine::anim::Animator> myAnimatorController;
    engine::Ref<BirdsPathContainer> pathContainer;  // may be set in the scene (a flock sharing one path)
    engine::Vec3 nextPos{0};
    int passedIndex = 0;
    float smooth = 0.1f;

    void FlyMode();
    void FlyModeStay();

    // The source of every bird's mode delays.
    static void SeedRandom(uint32_t seed) { random_.seed(seed); }
    static int RandomSeconds(int low, int high);  // whole seconds, low to high inclusive

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(const engine::Contact& contact) override;

private:
    int WaypointCount() const;
    bool warned_ = false;
    static inline std::mt19937 random_{20240611u};
};

}  // namespace game
