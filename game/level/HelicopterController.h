#pragma once
// A helicopter that hovers at a fixed offset from the player's car along the world axes, without
// turning: it follows the car every frame once the run has set the car up.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class HelicopterController : public engine::Component {
public:
    engine::Ref<engine::Transform> myPlayer;  // may be set in the scene
    float xOffSet = 10, yOffSet = 10, zOffSet = 10;
    bool followPlayer = false;

protected:
    void FixedUpdate() override;
    // Late in the frame, after the physics has placed the car where it is drawn.
    void LateUpdate() override;

private:
    bool warned_ = false;
};

}  // namespace game
