#include "game/scenes/EnvironmentLook.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/level/ContentReader.h"

namespace game {

namespace {

engine::Vec3 Rgb(const ContentNode& n) { return engine::Vec3(n.Colour().ToVec4()); }

// `water`: whether the world has a sea or a river (the city has none).
EnvironmentLook Look(const ContentNode& n, bool water = true) {
    if (water) n.AllowKeys({"sky", "fog", "ambient", "groundAmbientShare", "sun", "water"});
    else n.AllowKeys({"sky", "fog", "ambient", "groundAmbientShare", "sun"});
    EnvironmentLook look;
    look.sky = LevelFile::ParseSky(n.Need("sky"));
    look.fog = LevelFile::ParseFog(n.Need("fog"));
    look.ambientLight = Rgb(n.Need("ambient"));
    look.groundAmbientShare = n.Need("groundAmbientShare").Number(0, 1);

    const ContentNode sun = n.Need("sun");
    sun.AllowKeys({"rotation", "color", "intensity"});
    look.sunRotation = sun.Need("rotation").Vector();
    look.sunColor = Rgb(sun.Need("color"));
    look.sunIntensity = sun.Need("intensity").Number(0, 10);

    if (!water) return look;
    const ContentNode w = n.Need("water");
    w.AllowKeys({"deep", "shallow", "repeats", "specular", "shininess", "scrollSpeed"});
    look.waterDeep = w.Need("deep").Colour().ToVec4();
    look.waterShallow = w.Need("shallow").Colour().ToVec4();
    look.waterRepeats = w.Need("repeats").Number(0.01f, 1000);
    look.waterSpecular = w.Need("specular").Number(0, 10);
    look.waterShininess = w.Need("shininess").Number(1, 1000);
    look.waterScrollSpeed = w.Need("scrollSpeed").Number(-10, 10);
    return look;
}

}  // namespace

void EnvironmentLook::Apply(engine::render::RenderSettings& settings) const {
    settings.skybox = std::make_shared<engine::render::SkyMaterial>(sky);
    settings.fog = true;
    settings.fogColor = sky.horizonColor;
    settings.fogMode = fog.mode;
    if (fog.mode == engine::render::FogMode::Linear) {
        settings.fogStartDistance = fog.start;
        settings.fogEndDistance = fog.end;
    } else {
        settings.fogDensity = fog.density;
    }
    settings.ambientLight = ambientLight;
    settings.groundAmbientShare = groundAmbientShare;
}

EnvironmentLooks EnvironmentLooks::Parse(const nlohmann::json& json, const std::string& name) {
    const ContentNode root = ContentNode::Root(json, name);
    root.AllowKeys({"sea", "canyon", "city"});
    return {.sea = Look(root.Need("sea")), .canyon = Look(root.Need("canyon")), .city = Look(root.Need("city"), false)};
}

EnvironmentLooks EnvironmentLooks::Read(const std::string& path, const std::string& name) {
    try {
        return Parse(ContentNode::Parse(ReadContentFile(path, name), name), name);
    } catch (const ContentError& e) {
        engine::log::Get("Scene").error("environments refused: {}", e.what());
        return {};
    }
}

}  // namespace game
