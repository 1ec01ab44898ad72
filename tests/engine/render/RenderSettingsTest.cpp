#include "engine/render/RenderSettings.h"

#include <gtest/gtest.h>

#include "support/WorldFixture.h"

using engine::render::FogMode;
using engine::render::RenderSettings;
using engine::render::SkyMaterial;

namespace {

class RenderSettingsTest : public testing_support::WorldFixture {};

TEST_F(RenderSettingsTest, OneSettingsObjectPerWorld) {
    RenderSettings& a = RenderSettings::Of(world);
    EXPECT_EQ(&a, &RenderSettings::Of(world));
    EXPECT_EQ(world.GetSystem<RenderSettings>(), &a);
}

TEST_F(RenderSettingsTest, ASceneLoadPutsTheDefaultsBackBeforeTheNextSceneIsBuilt) {
    RenderSettings& s = RenderSettings::Of(world);
    bool fogSeenByBuilder = true;
    world.RegisterScene("Menu", 1, [&](engine::World&) { fogSeenByBuilder = s.fog; });
    s.fog = true;
    s.fogColor = {1, 0, 0, 1};
    s.skybox = std::make_shared<SkyMaterial>();
    world.LoadSceneNow("Menu");
    EXPECT_FALSE(fogSeenByBuilder);
    EXPECT_FALSE(s.fog);
    EXPECT_NE(s.fogColor, engine::Vec4(1, 0, 0, 1));
    EXPECT_EQ(s.skybox, nullptr);
    EXPECT_EQ(&s.Sky(), &RenderSettings::DefaultSky());
}

TEST_F(RenderSettingsTest, FogFactorPerMode) {
    RenderSettings s;
    EXPECT_EQ(s.FogFactor(1e6f), 1.0f) << "fog off keeps every colour";
    s.fog = true;
    s.fogMode = FogMode::Linear;
    s.fogStartDistance = 10;
    s.fogEndDistance = 30;
    struct Case {
        float distance, expected;
    };
    for (Case c : {Case{0, 1}, Case{10, 1}, Case{20, 0.5f}, Case{30, 0}, Case{100, 0}})
        EXPECT_NEAR(s.FogFactor(c.distance), c.expected, 1e-6f) << c.distance;
    s.fogMode = FogMode::Exponential;
    s.fogDensity = 0.1f;
    EXPECT_NEAR(s.FogFactor(10), std::exp(-1.0f), 1e-6f);
    s.fogMode = FogMode::ExponentialSquared;
    EXPECT_NEAR(s.FogFactor(20), std::exp(-4.0f), 1e-6f);
}

TEST_F(RenderSettingsTest, ALevelSkyReplacesTheDefault) {
    RenderSettings& s = RenderSettings::Of(world);
    auto sky = std::make_shared<SkyMaterial>();
    sky->topColor = {0.1f, 0.1f, 0.3f, 1};
    s.skybox = sky;
    EXPECT_EQ(s.Sky().topColor, sky->topColor);
}

}  // namespace
