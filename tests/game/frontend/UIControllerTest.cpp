// The game scene's text holder: it publishes itself and the text of its get-down panel's first child.
#include "game/frontend/UIController.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;
using game::UIController;

// Builds a holder and its panel, then reads what the holder looked up while being created. The
// panel is assigned after AddComponent but inside the same Build call, and the lookup still sees
// it, so that assignment must stay within the callback.
class UIControllerTest : public testing_support::WorldFixture {
protected:
    void SetUp() override { world.AddSystem<engine::ui::UiSystem>(world); }
};

TEST_F(UIControllerTest, TakesTheFirstChildsTextAtCreation) {
    UIController* holder = nullptr;
    engine::ui::Text* first = nullptr;
    world.Build([&] {
        GameObject* panel = world.CreateObject("GetDownPanel");
        panel->SetActive(false);  // shown only on get-down levels
        // Count has to be created before Caption to be the first child. Both carry a Text, so
        // taking the wrong child would show up as a different pointer.
        first = world.CreateObject("Count", panel)->AddComponent<engine::ui::Text>();
        world.CreateObject("Caption", panel)->AddComponent<engine::ui::Text>();
        holder = world.CreateObject("UI")->AddComponent<UIController>();
        holder->getDownTxtObj = panel;
    });
    EXPECT_EQ(UIController::Instance(), holder);
    EXPECT_EQ(holder->getDownTxt.Get(), first);
}

TEST_F(UIControllerTest, APanelWithoutATextLeavesItEmptyAndSaysSo) {
    testing_support::LogCapture log;
    UIController* holder = nullptr;
    world.Build([&] {
        // This panel has no children at all, so there is no first child to take a text from.
        GameObject* panel = world.CreateObject("GetDownPanel");
        holder = world.CreateObject("UI")->AddComponent<UIController>();
        holder->getDownTxtObj = panel;
    });
    EXPECT_FALSE(holder->getDownTxt.IsValid());
    EXPECT_TRUE(log.Contains("get-down panel"));
    world.Destroy(&holder->gameObject());
    // The instance is checked after a frame has run, which lets the destruction finish.
    world.Step(testing_support::kFrame);
    EXPECT_EQ(UIController::Instance(), nullptr);  // gone with its scene
}

}  // namespace
