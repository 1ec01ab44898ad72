#include <gtest/gtest.h>

#include "app/DebugOverlay.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameSystems.h"
#include "support/WorldFixture.h"

namespace {

class Overlay : public testing_support::WorldFixture {};

TEST_F(Overlay, F3ShowsTheFiguresAndTheOverlaySurvivesSceneLoads) {
    game::AddGameSystems(world, {.audioDevice = false});
    world.RegisterScene("A", 0, [](engine::World& w) { w.CreateObject("thing"); });
    world.RegisterScene("B", 1, [](engine::World&) {});
    world.LoadSceneNow("A");
    engine::render::RenderStats stats;
    stats.batches = 42;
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
    EXPECT_EQ(world.Find("thing"), nullptr);
    world.input.QueueKeyTap(engine::Key::F3);
    StepFrames(1);
    EXPECT_FALSE(panel->ActiveSelf());
}

}  // namespace
