/*
 * Checks the settings a world draws with: one object per world, put back to defaults by a scene
 * load, and the source of the fog factor and sky. Most tests get it through Of, which needs the
 * systems that RenderFixture adds; one test uses a bare world to show what happens without them.
 */
#include "engine/render/RenderSettings.h"

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "support/AssertGuard.h"

using engine::render::FogMode;
using engine::render::RenderSettings;
using engine::render::SkyMaterial;

namespace {

class RenderSettingsTest : public RenderFixture {};

TEST_F(RenderSettingsTest, OneSettingsObjectPerWorld) {
    RenderSettings& a = RenderSettings::Of(world);
    EXPECT_EQ(&a, &RenderSettings::Of(world));
    EXPECT_EQ(world.GetSystem<RenderSettings>(), &a);
}

// A world that was not set up for drawing says so where the mistake is made, instead of adding the
// systems lazily from a component's moment while the frame walks the system list.
TEST(RenderSystemsSetUp, AWorldWithoutThemAssertsInsteadOfAddingThemMidFrame) {
    // While this is in scope a failed assertion arrives as an exception that the test can expect.
    testing_support::AssertGuard guard;
    engine::World bare;
    EXPECT_THROW(RenderSettings::Of(bare), testing_support::AssertFailure);
    EXPECT_THROW(engine::render::RenderRegistry::Of(bare), testing_support::AssertFailure);
    engine::GameObject* o = bare.CreateObject("Camera");
    EXPECT_THROW(o->AddComponent<engine::render::Camera>(), testing_support::AssertFailure);
    // The failed calls must not have added the systems on their way out.
    EXPECT_EQ(bare.GetSystem<RenderSettings>(), nullptr);
    EXPECT_EQ(bare.GetSystem<engine::render::RenderRegistry>(), nullptr);
}

TEST_F(RenderSettingsTest, ASceneLoadPutsTheDefaultsBackBeforeTheNextSceneIsBuilt) {
    RenderSettings& s = RenderSettings::Of(world);
    // Starts as true, so it only turns false if the builder really ran and saw the reset value.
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
    // The factor is the share of the object's own colour that is kept. At distance 20 it is (30 -
    // 20) / (30 - 10) = 0.5, and outside the range it stays at 1 or 0.
    for (Case c : {Case{0, 1}, Case{10, 1}, Case{20, 0.5f}, Case{30, 0}, Case{100, 0}})
        EXPECT_NEAR(s.FogFactor(c.distance), c.expected, 1e-6f) << c.distance;
    s.fogMode = FogMode::Exponential;
    s.fogDensity = 0.1f;
    EXPECT_NEAR(s.FogFactor(10), std::exp(-1.0f), 1e-6f);
    s.fogMode = FogMode::ExponentialSquared;
    // Density times distance is squared here: (0.1 * 20)^2 = 4. The plain exponential above uses
    // 0.1 * 10 = 1.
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
