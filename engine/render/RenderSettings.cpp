/*
 * Supplies a world's fog, ambient and sky values, and turns a distance into a fog factor: 1 leaves
 * a surface clear, 0 is full fog.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/World.h"

namespace engine::render {

void RenderSettings::ResetToDefaults() {
    fog = false;
    fogColor = {0.72f, 0.85f, 0.97f, 1};
    fogMode = FogMode::Linear;
    fogStartDistance = 40.0f;
    fogEndDistance = 300.0f;
    fogDensity = 0.01f;
    ambientLight = {0.50f, 0.56f, 0.66f};
    groundAmbientShare = 0.6f;
    // With no skybox set, Sky falls back to the shared default.
    skybox.reset();
}

const SkyMaterial& RenderSettings::DefaultSky() {
    static const SkyMaterial sky{};
    return sky;
}

const SkyMaterial& RenderSettings::Sky() const { return skybox ? *skybox : DefaultSky(); }

float RenderSettings::FogFactor(float distance) const {
    if (!fog) return 1.0f;
    distance = std::max(distance, 0.0f);
    switch (fogMode) {
        case FogMode::Linear: {
            // The floor avoids dividing by zero when both distances are equal.
            const float span = std::max(fogEndDistance - fogStartDistance, 1e-4f);
            // With the default 40 and 300, a distance of 170 gives 130 / 260 = 0.5.
            return std::clamp((fogEndDistance - distance) / span, 0.0f, 1.0f);
        }
        case FogMode::Exponential: return std::exp(-fogDensity * distance);
        case FogMode::ExponentialSquared: {
            const float d = fogDensity * distance;
            // Squaring keeps near things clearer: at density 0.01 and distance 50 this gives 0.78,
            // against 0.61 for plain exponential.
            return std::exp(-d * d);
        }
    }
    return 1.0f;
}

RenderSettings& RenderSettings::Of(World& world) {
    RenderSettings* s = world.GetSystem<RenderSettings>();
    SKY_ASSERT(s, "drawing needs world.AddSystem<render::RenderSettings>() first");
    return *s;
}

}  // namespace engine::render
