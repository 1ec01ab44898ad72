// The phone's GL: a level and the main menu, as the program builds them, drawn once on desktop OpenGL
// and once on OpenGL ES 3.0 from the same frame of the same world. The two pictures must agree within
// a small tolerance (the rasteriser is the same; only the shader dialect and the context differ).
// Each runs on SDL's off-screen EGL driver and, with DISPLAY set, on X11 (Xvfb). With
// SKYWAY_GLES_PICTURES=DIR set, the pictures are also written there.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/PageHandler.h"
#include "game/level/GameManager.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Scenes.h"
#include "game/state/RunReport.h"
#include "support/ScopedEnv.h"
#include "support/ContentDir.h"

namespace {

constexpr int kW = 640, kH = 360;

struct Picture {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
};

// The world's current frame on a fresh window of the given GL; empty when no such context is had.
Picture Draw(engine::World& world, engine::ui::UiSystem& ui, bool gles, const std::string& saveAs) {
    Picture pic;
    auto window =
        engine::render::Window::Create({.width = kW, .height = kH, .vsync = false, .hidden = true, .gles = gles});
    if (!window || window->IsGles() != gles) return pic;
    auto renderer = engine::render::GlRenderer::Create(*window);
    if (!renderer) return pic;
    renderer->Render(world, ui.DrawList());
    if (!renderer->ReadPixels(pic.rgba, pic.w, pic.h)) pic = {};
    if (const char* dir = std::getenv("SKYWAY_GLES_PICTURES"); dir && !pic.rgba.empty()) {
        EXPECT_TRUE(renderer->Screenshot(std::string(dir) + "/" + saveAs + (gles ? "-gles.png" : "-gl.png")));
    }
    return pic;
}

struct Difference {
    double mean = 0;      // per channel, 0..255
    double farShare = 0;  // share of pixels with a channel off by more than 24
};

Difference Compare(const Picture& a, const Picture& b) {
    Difference d;
    size_t far = 0, sum = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int diff = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
            sum += static_cast<size_t>(diff);
            worst = std::max(worst, diff);
        }
        far += worst > 24;
    }
    const double pixels = static_cast<double>(a.rgba.size() / 4);
    d.mean = static_cast<double>(sum) / (pixels * 3);
    d.farShare = static_cast<double>(far) / pixels;
    return d;
}

class GlesPicture : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string driver = GetParam();
        if (driver == "x11" && !std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY unset)";
        env_ = std::make_unique<testing_support::ScopedEnv>("SDL_VIDEODRIVER", GetParam());
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        ui_ = &game::AddGameSystems(world_, {.audioDevice = false, .screenWidth = kW, .screenHeight = kH});
        game::RunReport::Clear();
        game::GameManager::cameFromInGame = false;
        game::GameManager::cameFromStarting = false;
        game::LevelSelection::levelNumber = 0;
        world_.SetTimeScale(1);
    }
    void TearDown() override { engine::store::PreferenceStore::SetCurrent(nullptr); }

    void Start(std::optional<int> level) {
        game::GameSetup setup;
        setup.autopilot = true;
        setup.level = level;
        setup.contentDir = testing_support::ContentDir();
        game::RegisterScenes(world_, setup);
        ASSERT_TRUE(world_.LoadSceneNow(game::kStartScene));
    }
    void StepSeconds(double seconds) {
        const double end = world_.time.UnscaledNow() + seconds;
        while (world_.time.UnscaledNow() < end) world_.Step(1.0 / 60);
    }
    // Draws the frame on both GLs and checks that they agree.
    void ExpectTheSamePicture(const std::string& name) {
        const Picture gl = Draw(world_, *ui_, false, name + "-" + GetParam());
        if (gl.rgba.empty()) GTEST_SKIP() << "no OpenGL 3.3 context on " << GetParam();
        const Picture es = Draw(world_, *ui_, true, name + "-" + GetParam());
        ASSERT_FALSE(es.rgba.empty()) << "no OpenGL ES 3.0 context on " << GetParam() << " (see the log)";
        ASSERT_EQ(es.w, gl.w);
        ASSERT_EQ(es.h, gl.h);
        // Not a blank frame: the picture has many colours.
        size_t changes = 0;
        for (size_t i = 4; i < gl.rgba.size(); i += 4) changes += gl.rgba[i] != gl.rgba[i - 4];
        EXPECT_GT(changes, gl.rgba.size() / 4 / 10) << "the desktop picture is nearly flat";
        const Difference d = Compare(gl, es);
        EXPECT_LT(d.mean, 1.0) << name << ": mean difference per channel";
        EXPECT_LT(d.farShare, 0.005) << name << ": share of pixels that differ by more than 24";
    }

    std::unique_ptr<testing_support::ScopedEnv> env_;
    engine::World world_;
    engine::ui::UiSystem* ui_ = nullptr;
};

TEST_P(GlesPicture, LevelOneLooksTheSameOnGles) {
    Start(1);
    // Into the drive: the intro, the countdown and a few seconds of the autopilot, with the HUD up.
    StepSeconds(14);
    ASSERT_NE(game::GameManager::_instance(), nullptr);
    ExpectTheSamePicture("level1");
}

TEST_P(GlesPicture, TheMainMenuLooksTheSameOnGles) {
    Start(std::nullopt);
    StepSeconds(3);
    ASSERT_EQ(world_.ActiveSceneName(), game::kMenuScene);
    ASSERT_TRUE(game::PageHandler::instance && game::PageHandler::instance->menuPage->ActiveSelf());
    ExpectTheSamePicture("menu");
}

INSTANTIATE_TEST_SUITE_P(Drivers, GlesPicture, ::testing::Values("offscreen", "x11"),
                         [](const auto& paramInfo) { return std::string(paramInfo.param); });

}  // namespace
