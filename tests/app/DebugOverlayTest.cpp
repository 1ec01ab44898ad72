/*
 * Drives the debug overlay the way a player at the keyboard would and reads back what it shows or
 * changes. Each test adds the game systems without an audio device, creates the overlay, queues a
 * key tap and then steps the world, because a queued tap takes effect only while frames run. F3
 * shows and hides the panel of figures, and F4 stops and restarts the game clock.
 */
#include <gtest/gtest.h>

#include "app/DebugOverlay.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameSystems.h"
#include "support/WorldFixture.h"

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Overlay : public testing_support::WorldFixture {};

TEST_F(Overlay, F3ShowsTheFiguresAndTheOverlaySurvivesSceneLoads) {
    game::AddGameSystems(world, {.audioDevice = false});
    world.RegisterScene("A", 0, [](engine::World& w) { w.CreateObject("thing"); });
    world.RegisterScene("B", 1, [](engine::World&) {});
    world.LoadSceneNow("A");
    engine::render::RenderStats stats;
    stats.batches = 42;
    // The callback reads stats by reference, so the variable has to stay alive while frames are
    // stepped.
    app::DebugOverlay::Create(world, [&] { return stats; });
    StepFrames(2);
    engine::GameObject* panel = world.FindIncludingInactive("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ActiveSelf());

    world.input.QueueKeyTap(engine::Key::F3);
    StepFrames(1);
    ASSERT_TRUE(panel->ActiveSelf());
    const std::string& text = world.FindIncludingInactive("Figures")->GetComponent<engine::ui::Text>()->GetText();
    EXPECT_NE(text.find("scene 'A'"), std::string::npos) << text;
    EXPECT_NE(text.find("batches 42"), std::string::npos) << text;

    world.LoadScene("B");
    StepSeconds(0.5);
    EXPECT_NE(world.FindIncludingInactive("Panel"), nullptr);
    // The object made by scene A is gone, which proves that the load took place and that the panel
    // outlived it.
    EXPECT_EQ(world.Find("thing"), nullptr);
    world.input.QueueKeyTap(engine::Key::F3);
    StepFrames(1);
    // This pointer dates from before the load, so the same panel is still in use, not a new one.
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(Overlay, ShowsWhereTheFrameTimeWentAndHowManyFramesWereDrawn) {
    game::AddGameSystems(world, {.audioDevice = false});
    int frame = 0;
    // Every other frame drawn; the stages add up to 10 ms on a drawn frame, 1 ms on the others.
    app::DebugOverlay::Create(world, {}, [&] {
        const bool drawn = frame++ % 2 == 0;
        return app::FrameStages{.game = 0.5,
                                .ui = 0.25,
                                .plan = 0.25,
                                .submit = drawn ? 3.0 : 0,
                                .present = drawn ? 6.0 : 0,
                                .drawn = drawn};
    });
    world.input.QueueKeyTap(engine::Key::F3);
    StepFrames(1);
    // Drawn and undrawn frames alternate, so 16 frames in a row hold 8 drawn ones whichever comes
    // first. The averages run over all 16: submit is 8 * 3.0 / 16 = 1.50, shown as GL, and present
    // is 8 * 6.0 / 16 = 3.00.
    StepFrames(16);  // past the first refresh of the figures, a quarter of a second later
    const std::string& text = world.FindIncludingInactive("Figures")->GetComponent<engine::ui::Text>()->GetText();
    EXPECT_NE(text.find("game 0.50  ui 0.25  plan 0.25  GL 1.50  present 3.00 ms"), std::string::npos) << text;
    EXPECT_NE(text.find("frames drawn 8 of 16"), std::string::npos) << text;
}

TEST_F(Overlay, F4FreezesTheGameAndThawsItAtItsOwnScale) {
    game::AddGameSystems(world, {.audioDevice = false});
    app::DebugOverlay::Create(world, {});
    // A scale other than 1, so that a thaw which merely set 1 would be caught.
    world.SetTimeScale(0.5f);
    world.input.QueueKeyTap(engine::Key::F4);
    StepFrames(1);
    EXPECT_EQ(world.time.TimeScale(), 0.0f);
    const double frozenAt = world.time.Now();
    StepFrames(10);
    EXPECT_EQ(world.time.Now(), frozenAt) << "the game clock stands still";
    // The tap has to work while the game clock stands still, or the freeze could not be undone.
    world.input.QueueKeyTap(engine::Key::F4);
    StepFrames(1);
    EXPECT_EQ(world.time.TimeScale(), 0.5f);
}

}  // namespace
