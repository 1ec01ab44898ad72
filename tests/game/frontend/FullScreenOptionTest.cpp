// F5 asks the app for the other display mode, once per press, from whatever mode the app reports.
#include <gtest/gtest.h>

#include "engine/render/DisplayMode.h"
#include "game/frontend/FullScreenOption.h"
#include "support/WorldFixture.h"

using engine::render::DisplayMode;

namespace {

// Plays the app's part: Report states the current mode and TakeRequest removes and returns the
// pending request. Both work on static state, so it is reset before and after each test.
class FullScreenOptionTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        world.CreateObject("Option")->AddComponent<game::FullScreenOption>();
        DisplayMode::TakeRequest();
        DisplayMode::Report(false);
    }
    void TearDown() override {
        DisplayMode::TakeRequest();
        DisplayMode::Report(false);
        WorldFixture::TearDown();
    }
};

TEST_F(FullScreenOptionTest, F5AsksForTheOtherMode) {
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "from full screen" : "from a window");
        DisplayMode::Report(fullScreen);
        world.input.QueueKeyTap(engine::Key::F5);
        StepFrames(1);
        // From full screen the request holds false, which is still a request and differs from
        // nullopt.
        EXPECT_EQ(DisplayMode::TakeRequest(), std::optional<bool>(!fullScreen));
        // The request was taken above, so anything found after three more frames would be a second
        // one from the same press.
        StepFrames(3);
        EXPECT_EQ(DisplayMode::TakeRequest(), std::nullopt) << "one request per press";
    }
    // Another function key must leave no request.
    world.input.QueueKeyTap(engine::Key::F4);
    StepFrames(1);
    EXPECT_EQ(DisplayMode::TakeRequest(), std::nullopt);
}

}  // namespace
