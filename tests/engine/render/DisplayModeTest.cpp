// Display requests: the game asks, the app takes the last request once and reports what it got.
#include "engine/render/DisplayMode.h"

#include <gtest/gtest.h>

namespace {

using engine::render::DisplayMode;

TEST(DisplayMode, TheLastRequestIsTakenOnceAndTheReportIsWhatTheGameReads) {
    DisplayMode::Report(false);
    EXPECT_FALSE(DisplayMode::TakeRequest().has_value());
    DisplayMode::RequestFullScreen(false);
    DisplayMode::RequestFullScreen(true);
    EXPECT_FALSE(DisplayMode::FullScreen()) << "nothing changes until the app applies it";
    const auto taken = DisplayMode::TakeRequest();
    ASSERT_TRUE(taken.has_value());
    EXPECT_TRUE(*taken);
    EXPECT_FALSE(DisplayMode::TakeRequest().has_value());
    DisplayMode::Report(true);
    EXPECT_TRUE(DisplayMode::FullScreen());
    DisplayMode::Report(false);
}

}  // namespace
