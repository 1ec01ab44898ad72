#pragma once
// The scene-wide look: fog, ambient light and sky. One per world (a WorldSystem); a scene load puts
// everything back to the defaults before the next scene is built, so a level's fog never leaks into
// the menu.
#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/SkyMaterial.h"

namespace engine {
class World;
}

namespace engine::render {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings : public WorldSystem {
public:
    RenderSettings() { ResetToDefaults(); }

    bool fog;
    Vec4 fogColor;
    FogMode fogMode;
    float fogStartDistance;  // Linear
    float fogEndDistance;    // Linear
    float fogDensity;        // Exponential modes
    Vec3 ambientLight;       // sky-side ambient; the ground side is a darker share of it
    float groundAmbientShare;
    SkyMaterialPtr skybox;  // empty: the default sky

    void ResetToDefaults();
    // The sky in use: `skybox` or the default.
    const SkyMaterial& Sky() const;
    // Fraction of the surface colour that remains at `distance` (1 near, towards 0 far); 1 with fog off.
    float FogFactor(float distance) const;

    // The settings of `world`, added to it on first use.
    static RenderSettings& Of(World& world);
    static const SkyMaterial& DefaultSky();

    void BeforeSceneUnload() override { ResetToDefaults(); }
};

}  // namespace engine::render
