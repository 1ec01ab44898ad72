// No black frame between scenes: every picture the window would present across the hand-over from
// the start page to the menu, drawn on the GL renderer as the program's frame loop draws it (only
// frames that changed, none in the frame a scene was loaded in), is the start page or the menu, never
// the black behind them. Runs on SDL's off-screen EGL driver; skipped without GL.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Scenes.h"
#include "support/ContentDir.h"
#include "support/ScopedEnv.h"
#include "support/WorldFixture.h"

namespace {

constexpr int kW = 480, kH = 270;

// Share of the picture's pixels that are nearly black.
double DarkShare(const std::vector<uint8_t>& rgba) {
    size_t dark = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) dark += rgba[i] + rgba[i + 1] + rgba[i + 2] < 48;
    return static_cast<double>(dark) / static_cast<double>(rgba.size() / 4);
}

class SceneHandOver : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        ui = &game::AddGameSystems(world, {.audioDevice = false, .screenWidth = kW, .screenHeight = kH});
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::store::PreferenceStore::SetCurrent(nullptr);
    }
    testing_support::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
    engine::ui::UiSystem* ui = nullptr;
};

TEST_F(SceneHandOver, FromTheStartPageToTheMenuNoPresentedFrameIsBlack) {
    auto window = engine::render::Window::Create({.width = kW, .height = kH, .vsync = false, .hidden = true});
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 context on the offscreen driver";
    auto renderer = engine::render::GlRenderer::Create(*window);
    ASSERT_TRUE(renderer);
    game::GameSetup setup;
    setup.contentDir = testing_support::ContentDir();
    setup.promotion = true;                                 // the program's own start page, for as long as it shows
    setup.configUrl = "http://127.0.0.1:9/AdsetupXML.xml";  // nothing answers: the start scene's own values
    game::RegisterScenes(world, setup);
    ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));

    int presented = 0, presentedInMenu = 0, skippedLoads = 0;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // Through the start page and its hand-over, then the menu's entrance (its pages fade in).
    for (int frame = 0; frame < 60 * 12 && presentedInMenu < 20; ++frame) {
        const uint64_t loads = world.SceneLoads();
        StepFrames(1);
        const bool loaded = world.SceneLoads() != loads;
        const bool drawn = renderer->RenderIfChanged(world, ui->DrawList());
        if (loaded) {
            EXPECT_FALSE(drawn) << "the frame that loaded '" << world.ActiveSceneName() << "' is not shown";
            ++skippedLoads;
        }
        if (!drawn) continue;
        ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
        ++presented;
        presentedInMenu += world.ActiveSceneName() == game::kMenuScene;
        EXPECT_LT(DarkShare(rgba), 0.02) << "frame " << frame << " in '" << world.ActiveSceneName() << "'";
    }
    EXPECT_EQ(skippedLoads, 1) << "the menu was loaded once";
    EXPECT_EQ(presentedInMenu, 20) << "the menu's entrance was drawn";
    EXPECT_GT(presented, presentedInMenu) << "and the start page before it";
}

}  // namespace
