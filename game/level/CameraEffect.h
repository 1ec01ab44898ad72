#pragma once
// A trigger volume that plays the level's next effect camera in slow motion (time scale 0.3) for
// `slowMotionCamDelay` game seconds when the player car drives through it.
#include "engine/core/Component.h"

namespace game {

class CameraEffect : public engine::Component {
public:
    static constexpr float kSlowMotionScale = 0.3f;

    CameraEffect();

    int triggerValue = 0;  // index into the level's effectCams of the camera played next
    float slowMotionCamDelay = 2;

    void DisableEffectCam();

protected:
    void OnTriggerEnter(const engine::Contact& contact) override;
};

}  // namespace game
