// A still screen plans the same frame again and again, so the window shows it once and then presents
// nothing: the paused page of a level, stepped as a window steps it (frame times that wander), plans
// no redraw for 600 frames. The level is the program's own (RegisterScenes over the checkout's
// content), driven by the autopilot into the run first, so the birds, the turning figures and the
// chase camera have each come to rest somewhere of their own before the pause.
#include <gtest/gtest.h>

#include <random>

#include "engine/render/FrameSignature.h"
#include "engine/render/RenderList.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "game/level/GameManager.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/Scenes.h"
#include "support/ContentDir.h"
#include "support/WorldFixture.h"

namespace {

constexpr glm::ivec2 kScreen{1280, 720};

class StillScreens : public testing_support::WorldFixture, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        ui = &game::AddGameSystems(world, {.audioDevice = false, .screenWidth = kScreen.x, .screenHeight = kScreen.y});
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::store::PreferenceStore::SetCurrent(nullptr);
    }
    // A window's frame: the wall clock's time since the last one, somewhere about the display's refresh.
    void StepWindowFrame() { world.Step(std::uniform_real_distribution<double>(1.0 / 75, 1.0 / 45)(random)); }
    engine::render::FrameSignature Plan() {
        plan.Build(world, engine::Vec2(kScreen));
        engine::render::FrameSignature signature;
        signature.Capture(plan, ui->DrawList(), kScreen, kScreen);
        return signature;
    }

    engine::ui::UiSystem* ui = nullptr;
    engine::render::RenderList plan;
    std::mt19937 random{7};
};

TEST_P(StillScreens, ThePausedPagePlansNoRedrawFor600Frames) {
    game::GameSetup setup;
    setup.level = GetParam();
    setup.autopilot = true;
    setup.contentDir = testing_support::ContentDir();
    game::RegisterScenes(world, setup);
    ASSERT_TRUE(world.LoadSceneNow(game::kStartScene));
    // Past the intro and the countdown, a few seconds into the drive.
    for (int i = 0; i < 60 * 14; ++i) StepWindowFrame();
    game::GameManager* gm = game::GameManager::_instance();
    ASSERT_TRUE(gm && gm->pausePage);
    ASSERT_GT(gm->RunSeconds(), 1) << "the run has started";
    gm->PauseClicked();
    ASSERT_TRUE(gm->pausePage->ActiveInHierarchy());
    // The page's own motion (sliding in, its buttons' bounce) is over after a second or two.
    for (int i = 0; i < 60 * 3; ++i) StepWindowFrame();

    const engine::render::FrameSignature first = Plan();
    int redraws = 0, firstRedraw = -1;
    for (int frame = 0; frame < 600; ++frame) {
        StepWindowFrame();
        if (!(Plan() == first) && redraws++ == 0) firstRedraw = frame;
    }
    EXPECT_EQ(redraws, 0) << "the first at frame " << firstRedraw;
    EXPECT_GT(plan.Stats().visibleItems, 0) << "the level stands behind the page";
}

// Level 1, and a later level on another track.
INSTANTIATE_TEST_SUITE_P(Levels, StillScreens, testing::Values(1, 13));

}  // namespace
