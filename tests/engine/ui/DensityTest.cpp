// Window pixels per dp: from the display's density where it says it, otherwise as a typical phone
// whose screen the window is; within 1 and 4 either way.
#include "engine/ui/Density.h"

#include <gtest/gtest.h>

namespace {

TEST(Density, PixelsPerDpFollowTheDisplayOrATypicalPhone) {
    struct Case {
        float dpi, shortSide, expected;
    };
    const Case cases[] = {
        {420, 1080, 2.625f},       // a 20:9 phone
        {320, 720, 2},             // a small phone
        {0, 1080, 1080 / 411.0f},  // SDL cannot tell: a typical phone of the window's size
        {0, 720, 720 / 411.0f},
        {-1, 720, 720 / 411.0f},  // SDL_GetDisplayDPI failed
        {96, 1080, 1},            // a desktop monitor: a pixel is never less than a dp
        {0, 300, 1},              // at least 1
        {1200, 2000, 4},          // at most 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.shortSide << " px");
        EXPECT_FLOAT_EQ(engine::ui::PixelsPerDp(c.dpi, c.shortSide), c.expected);
    }
}

}  // namespace
