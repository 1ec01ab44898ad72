#pragma once
// How a game scene's world looks: its sky, haze, ambient light, sun and water, read from
// content/environments.json (described in content/README.md). The landforms are built in code; these
// are the values a designer tunes. Reading is strict: a mistake refuses the file with one log line,
// and the scenes fall back to the plain defaults below.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyMaterial.h"
#include "game/level/LevelFile.h"

namespace game {

struct EnvironmentLook {
    engine::render::SkyMaterial sky;
    // The haze takes the sky's horizon colour, so the distance fades into the sky.
    LevelFog fog;
    engine::Vec3 ambientLight{0.5f};
    float groundAmbientShare = 0.5f;
    engine::Vec3 sunRotation{50, -30, 0};  // Euler degrees
    engine::Vec3 sunColor{1};
    float sunIntensity = 1;
    // The sea or the river: its texture's two colours, repeats across the surface, gloss and drift.
    engine::Vec4 waterDeep{0.1f, 0.3f, 0.5f, 1}, waterShallow{0.2f, 0.5f, 0.7f, 1};
    float waterRepeats = 1, waterSpecular = 0.9f, waterShininess = 60, waterScrollSpeed = 0;

    // The scene's sky, fog and ambient light.
    void Apply(engine::render::RenderSettings& settings) const;
};

struct EnvironmentLooks {
    EnvironmentLook sea, canyon, city;  // the city's water is unused

    // Throws ContentError on the first mistake.
    static EnvironmentLooks Parse(const nlohmann::json& json, const std::string& name);
    // Reads and checks a file; on a mistake logs the one line ("Scene") and gives the defaults.
    static EnvironmentLooks Read(const std::string& path, const std::string& name);
};

}  // namespace game
