// The scenes' looks file: the shipped one reads and sets the scene's sky, fog and light; a mistake
// refuses the whole file with one line naming the field.
#include "game/scenes/EnvironmentLook.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/RenderSettings.h"
#include "game/level/ContentReader.h"
#include "support/ContentDir.h"

namespace game {
namespace {

nlohmann::json Shipped() {
    const std::string path = testing_support::ContentDir() + "/environments.json";
    return ContentNode::Parse(ReadContentFile(path, "environments.json"), "environments.json");
}

TEST(EnvironmentLook, TheShippedLooksReadAndSetTheScene) {
    const EnvironmentLooks looks = EnvironmentLooks::Parse(Shipped(), "environments.json");
    // The day sky is blue at the top, the evening one warm at the horizon.
    EXPECT_GT(looks.sea.sky.topColor.b, looks.sea.sky.topColor.r);
    EXPECT_GT(looks.canyon.sky.horizonColor.r, looks.canyon.sky.horizonColor.b);
    EXPECT_FLOAT_EQ(looks.canyon.sky.horizonSharpness, 2.8f);
    EXPECT_FLOAT_EQ(looks.sea.waterRepeats, 80);
    // The city's night: a dark sky over a dimmer, bluish moonlight.
    EXPECT_LT(looks.city.sky.topColor.b, 0.2f);
    EXPECT_GT(looks.city.sky.topColor.b, looks.city.sky.topColor.r);
    EXPECT_LT(looks.city.sunIntensity, looks.sea.sunIntensity);
    EXPECT_FLOAT_EQ(looks.city.fog.density, 0.004f);

    engine::render::RenderSettings settings;
    looks.canyon.Apply(settings);
    ASSERT_TRUE(settings.skybox);
    EXPECT_EQ(settings.skybox->horizonColor, looks.canyon.sky.horizonColor);
    EXPECT_TRUE(settings.fog);
    EXPECT_EQ(settings.fogColor, looks.canyon.sky.horizonColor) << "the haze fades into the sky";
    EXPECT_EQ(settings.fogMode, engine::render::FogMode::Exponential);
    EXPECT_FLOAT_EQ(settings.fogDensity, 0.0022f);
    EXPECT_EQ(settings.ambientLight, looks.canyon.ambientLight);
    EXPECT_FLOAT_EQ(settings.groundAmbientShare, 0.5f);
}

TEST(EnvironmentLook, AMistakeRefusesTheFileNamingTheField) {
    struct Case {
        const char* what;
        std::string pointer;  // JSON pointer of the field to change
        nlohmann::json value;
        const char* message;  // part of the error
    };
    const Case cases[] = {
        {"a scene missing", "/canyon", nullptr, "canyon"},
        {"an unknown key", "/sea/haze", 1, "haze"},
        {"a colour out of range", "/sea/ambient", nlohmann::json::array({300, 0, 0}), "/sea/ambient"},
        {"a fog mode unknown", "/sea/fog/mode", "thick", "/sea/fog/mode"},
        {"a share above one", "/canyon/groundAmbientShare", 1.5, "groundAmbientShare"},
        {"no sun intensity", "/sea/sun/intensity", nullptr, "intensity"},
        {"water without gloss", "/canyon/water/shininess", 0, "shininess"},
        {"the city without its sky", "/city/sky", nullptr, "/city"},
        {"water in the city", "/city/water", nlohmann::json::object(), "/city/water"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json json = Shipped();
        const nlohmann::json::json_pointer at(c.pointer);
        if (c.value.is_null()) json[at.parent_pointer()].erase(at.back());
        else json[at] = c.value;
        try {
            EnvironmentLooks::Parse(json, "environments.json");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("environments.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

TEST(EnvironmentLook, ARefusedFileLeavesThePlainDefaults) {
    const EnvironmentLooks looks = EnvironmentLooks::Read("/nonexistent/environments.json", "environments.json");
    const EnvironmentLook plain;
    EXPECT_EQ(looks.sea.sky.topColor, plain.sky.topColor);
    EXPECT_EQ(looks.canyon.sunColor, plain.sunColor);
}

}  // namespace
}  // namespace game
