// Window pixels per dp: from the display's density where it says it, otherwise as a typical phone
// whose screen the window is; within 1 and 4 either way.
#include "engine/ui/Density.h"

#include <gtest/gtest.h>

namespace {

TEST(Density, PixelsPerDpFollowTheDisplayOrATypicalPhone) {
    struct Case {
        float dpi, shortSide, expected;
    };
    for (const Case c : {Case{420, 1080, 2.625f},  // a 20:9 phone
                         Case{320, 720, 2},        // a small phone's
                         Case{0, 1080, 1080 / 411.0f}, Case{0, 720, 720 / 411.0f},
                         Case{-1, 720, 720 / 411.0f},  // SDL's "cannot tell"
                         Case{96, 1080, 1},            // a desktop monitor: a pixel is never less than a dp
                         Case{0, 300, 1}, Case{1200, 2000, 4}}) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.shortSide << " px");
        EXPECT_FLOAT_EQ(engine::ui::PixelsPerDp(c.dpi, c.shortSide), c.expected);
    }
}

}  // namespace
