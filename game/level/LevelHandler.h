#pragma once
// The scene's catalogue of levels: the level roots in level order (element n-1 is level n, all
// inactive when the scene loads), the star pick-up effect and the level camera.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class LevelHandler : public engine::Component {
public:
    static inline engine::Ref<LevelHandler> instance;

    std::vector<engine::Ref<engine::GameObject>> levels;
    engine::Ref<engine::GameObject> starCollectEffect;
    engine::Ref<engine::GameObject> mainCam;  // carries the level camera

    // Level 6 is built for a short view: its camera's far clip plane is 65.
    void SetCamFov();

protected:
    void Awake() override { instance = this; }
};

}  // namespace game
