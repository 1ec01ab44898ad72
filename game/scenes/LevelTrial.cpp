#include "game/scenes/LevelTrial.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "game/level/LevelFile.h"
#include "game/level/PlayerScript.h"
#include "game/level/VehicleGetDownChecker.h"
#include "game/scenes/GameSystems.h"

namespace game {
namespace {

using engine::GameObject;

constexpr double kFrame = 1.0 / 60.0;

// What the car met on its way: the tagged volumes and solids a level's rules react to.
class TrialWatcher : public engine::Component {
public:
    bool finished = false, failed = false, crashed = false;
    int stars = 0;
    std::string why;

protected:
    void OnTriggerEnter(const engine::Contact& contact) override {
        const GameObject& other = *contact.other;
        if (other.CompareTag("Finish") && !failed) {
            finished = true;
        } else if (other.CompareTag("Fail") && !finished && !failed) {
            failed = true;
            why = "fell into " + other.Name() + " " + Where();
        } else if (other.CompareTag("Star")) {
            ++stars;
        } else if (other.CompareTag("Park")) {
            if (auto* body = gameObject().GetComponent<engine::physics::Rigidbody>()) body->SetKinematic(true);
        }
    }
    void OnCollisionEnter(const engine::Contact& contact) override {
        if (!contact.other->CompareTag("Fail") || crashed) return;
        crashed = true;
        why = "crashed into " + contact.other->Name() + " " + Where();
    }

public:
    std::string Where() const {
        const engine::Vec3 p = transform().Position();
        char text[96];
        std::snprintf(text, sizeof text, "at (%.1f, %.1f, %.1f), %.1f s", p.x, p.y, p.z, world().time.Now());
        return text;
    }
};

}  // namespace

LevelTrialResult DriveLevelTrial(const LevelDesc& level, const engine::vehicle::CarTuning& tuning,
                                 const LevelTrialOptions& options) {
    engine::World world;
    AddGameSystems(world, {.audioDevice = false});
    GameObject* root = LevelFile::Build(world, level);
    root->SetActive(true);
    GameObject* car = nullptr;
    TrialWatcher* watcher = nullptr;
    world.Build([&] {
        car = engine::vehicle::CarController::CreateCar(world, tuning, level.start.position,
                                                        engine::Quat(glm::radians(level.start.rotation)));
        car->AddComponent<PlayerScript>();
        watcher = car->AddComponent<TrialWatcher>();
        if (options.driver) options.driver(*car, level);
    });
    VehicleGetDownChecker* checker = nullptr;
    for (auto* c : world.FindObjectsOfType<VehicleGetDownChecker>()) checker = c;
    auto* controller = car->GetComponent<engine::vehicle::CarController>();

    LevelTrialResult r;
    double still = 0;
    while (world.time.Now() < options.timeLimit) {
        world.Step(kFrame);
        if (watcher->failed || watcher->crashed) break;
        if (watcher->finished || (checker && world.time.Now() > 0.5 && checker->_getDownCount <= 0)) {
            r.complete = true;
            break;
        }
        still = controller->SpeedKmh() < 1.0f && world.time.Now() > 2 ? still + kFrame : 0;
        if (options.stuckSeconds > 0 && still > options.stuckSeconds) {
            r.stuck = true;
            watcher->why = "stood still " + watcher->Where();
            break;
        }
    }
    r.seconds = world.time.Now();
    r.failed = watcher->failed;
    r.crashed = watcher->crashed;
    r.stars = watcher->stars;
    r.why = r.complete ? "" : watcher->why.empty() ? "out of time " + watcher->Where() : watcher->why;
    return r;
}

}  // namespace game
