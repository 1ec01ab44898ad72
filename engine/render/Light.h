#pragma once
// A directional light (the sun): it shines along its object's forward axis. The renderer uses the
// first enabled one; with none the scene is lit by the ambient colour alone.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace engine::render {

class Light : public Component {
public:
    Vec3 color{1.0f, 0.97f, 0.90f};
    float intensity = 1.0f;
    bool castShadows = true;
    float shadowStrength = 0.65f;  // 1: no light in the shadow except ambient; 0: no shadow

    // World direction the light travels (from the sun towards the ground).
    Vec3 Direction() const;
    static Light* Main(World& world);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::render
