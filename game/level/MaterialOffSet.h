#pragma once
// Scrolls its renderer's own material (water, clouds) by `ScrollSpeed` texture repeats per second of
// game time since the start, along the texture's x or y: it stands still while the game is paused.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::render {
class MeshRenderer;
}

namespace game {

enum class OffSetAxis { x = 0, y = 1 };

class MaterialOffSet : public engine::Component {
public:
    float ScrollSpeed = 0.2f;
    engine::Ref<engine::render::MeshRenderer> rend;  // the object's renderer, taken on the first frame
    OffSetAxis axis = OffSetAxis::x;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
