#pragma once
// The level's rules, carried by the player car: turns contacts with tagged objects into the run's
// events (effect cameras, finish, parking, fail volumes, stars), restarts the car after a crash into
// a solid fail object, and in the air holds the car from turning once its nose is level.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::physics {
class Rigidbody;
}

namespace game {

class PlayerScript : public engine::Component {
public:
    PlayerScript();

    static inline engine::Ref<PlayerScript> instance;  // the car activated last: the run's car

    int triggerValue = 0;          // next of the level's effectCams for an "AiCarTrigger"
    float slowMotionCamDelay = 2;  // game seconds an effect camera plays
    engine::Ref<engine::physics::Rigidbody> rgb;
    int starCollected = 0;
    float hitDistance = 1;  // length of the ground probe
    int resets = 0;         // times the car was put back on the start in this run

    void StartFromStartPos();
    void LevelFail();
    void ShowLevelComplete();
    void ShowLevelFail();
    void HideStarEffect();
    void DisableEffectCam();

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(const engine::Contact& contact) override;
    void OnCollisionEnter(const engine::Contact& contact) override;
};

}  // namespace game
