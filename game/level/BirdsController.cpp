/*
 * Moves a bird along a list of waypoints while two timed methods keep swapping its animation.
 * Update steers towards the waypoint at passedIndex but, apart from resetting an index out of
 * range, leaves it alone; OnTriggerEnter is what advances it, so progress depends on the bird
 * reaching trigger volumes. FlyMode and FlyModeStay each schedule the other through Invoke, a
 * chain that Start sets going.
 */
#include "game/level/BirdsController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/level/BirdsPathContainer.h"

namespace game {

BirdsController::BirdsController() {
    // These names must match the strings passed to Invoke below.
    RegisterMethod("FlyMode", [this] { FlyMode(); });
    RegisterMethod("FlyModeStay", [this] { FlyModeStay(); });
}

int BirdsController::RandomSeconds(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

int BirdsController::WaypointCount() const {
    return pathContainer ? static_cast<int>(pathContainer->waypoints.size()) : 0;
}

void BirdsController::Start() {
    if (!pathContainer) {
        // Only a path found below the bird is detached; one set in the scene keeps its parent.
        pathContainer = gameObject().GetComponentInChildren<BirdsPathContainer>();
        // The path stays where it is while the bird flies.
        if (pathContainer) pathContainer->transform().SetParent(nullptr, true);
    }
    myAnimatorController = gameObject().GetComponent<engine::anim::Animator>();
    FlyMode();
    if (WaypointCount() > 0 && pathContainer->waypoints[0]) nextPos = pathContainer->waypoints[0]->Position();
}

void BirdsController::FlyMode() {
    if (myAnimatorController) myAnimatorController->SetTrigger("FlyMode");
    Invoke("FlyModeStay", static_cast<float>(RandomSeconds(3, 9)));
}

void BirdsController::FlyModeStay() {
    if (myAnimatorController) myAnimatorController->SetTrigger("FlyModeStay");
    Invoke("FlyMode", static_cast<float>(RandomSeconds(3, 14)));
}

void BirdsController::Update() {
    const int count = WaypointCount();
    if (count == 0) {
        // Without a path the bird stays where it is.
        if (!warned_) {
            engine::log::Get("Scene").warn("bird '{}' has no waypoints to fly to; it stays put", gameObject().Name());
            warned_ = true;
        }
        return;
    }
    if (passedIndex < 0 || passedIndex >= count) passedIndex = 0;
    const auto& points = pathContainer->waypoints;
    if (!points[passedIndex]) return;
    nextPos = points[passedIndex]->Position();
    const float dt = world().time.DeltaTime();
    engine::Transform& t = transform();
    // Each frame covers a share of what is left, 0.002 of it at dt 0.02 and smooth 0.1, so the
    // bird slows as it nears the point.
    t.SetPosition(engine::math::Slerp(t.Position(), nextPos, dt * smooth));
    // The leg into waypoint 0 starts at the last one: with 4 points, index 0 gives 3.
    const int previous = passedIndex == 0 ? count - 1 : passedIndex - 1;
    if (!points[previous]) return;
    const engine::Vec3 leg = nextPos - points[previous]->Position();
    // A one-point path has no leg to look along.
    if (glm::length(leg) > 1e-4f)
        t.SetRotation(engine::math::Slerp(t.Rotation(), engine::math::LookRotation(leg, engine::math::kUp), dt * 3));
}

void BirdsController::OnTriggerEnter(const engine::Contact& contact) {
    if (!contact.other || !contact.other->CompareTag("birdpath")) return;
    const int count = WaypointCount();
    if (count == 0) return;
    // The tag alone decides, whichever waypoint the trigger belongs to; with 4 points, 3 wraps to
    // 0.
    passedIndex = (passedIndex + 1) % count;
}

}  // namespace game
