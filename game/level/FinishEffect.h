#pragma once
// The finish line's effects (particles and the like): inactive until the car reaches the finish.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class FinishEffect : public engine::Component {
public:
    static inline engine::Ref<FinishEffect> instance;

    std::vector<engine::Ref<engine::GameObject>> effects;

    // Activates every effect, in list order.
    void ShowParticleEffect();

protected:
    void Awake() override { instance = this; }
};

}  // namespace game
