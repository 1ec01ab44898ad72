#pragma once
// The scene's cars, by car index (element i is car i of the car page), all inactive when the scene
// loads; the run activates one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class CarHandler : public engine::Component {
public:
    static inline engine::Ref<CarHandler> instance;

    std::vector<engine::Ref<engine::GameObject>> cars;

protected:
    void Awake() override { instance = this; }
};

}  // namespace game
