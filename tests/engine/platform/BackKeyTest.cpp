// The back key as the game reads it: Escape and the pad's Back and Start, unless a full-screen layer
// holds it, also for the rest of the frame its hold ends in.
#include <gtest/gtest.h>

#include <memory>

#include "support/WorldFixture.h"
#include "engine/core/World.h"
#include "engine/platform/BackKey.h"

using engine::platform::BackKey;

namespace {

// Records, in its Update, whether the back key counted as pressed; optionally ends a hold first.
class BackReader : public engine::Component {
public:
    std::unique_ptr<BackKey::Hold>* releaseFirst = nullptr;
    int presses = 0;

protected:
    void Update() override {
        if (releaseFirst) releaseFirst->reset();
        if (BackKey::Pressed(world())) ++presses;
    }
};

class BackKeyTest : public testing_support::WorldFixture {
protected:
    BackReader* reader = world.CreateObject("Reader")->AddComponent<BackReader>();
};

TEST_F(BackKeyTest, EscapeAndPadButtonsCountOncePerPress) {
    struct Case {
        const char* what;
        void (*press)(engine::Input&);
    };
    const Case cases[] = {
        {"Escape", [](engine::Input& in) { in.QueueKeyTap(engine::Key::Escape); }},
        {"pad Back",
         [](engine::Input& in) {
             in.QueuePadButton(engine::PadButton::Back, true);
             in.QueuePadButton(engine::PadButton::Back, false);
         }},
        {"pad Start",
         [](engine::Input& in) {
             in.QueuePadButton(engine::PadButton::Start, true);
             in.QueuePadButton(engine::PadButton::Start, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reader->presses = 0;
        c.press(world.input);
        StepFrames(3);
        EXPECT_EQ(reader->presses, 1);
    }
    world.input.QueueKeyTap(engine::Key::Return);
    StepFrames(2);
    EXPECT_EQ(reader->presses, 1) << "other keys are not the back key";
}

TEST_F(BackKeyTest, AHoldSwallowsThePressUntilTheFrameAfterItEnds) {
    auto hold = std::make_unique<BackKey::Hold>(world);
    world.input.QueueKeyTap(engine::Key::Escape);
    StepFrames(1);
    EXPECT_EQ(reader->presses, 0);
    EXPECT_TRUE(BackKey::WentDown(world.input)) << "the layer that holds it still sees the key";

    // The layer lets go in the frame of a press (it closed on that Escape): the page under it must not
    // see the same press.
    reader->releaseFirst = &hold;
    world.input.QueueKeyTap(engine::Key::Escape);
    StepFrames(1);
    EXPECT_EQ(reader->presses, 0);
    reader->releaseFirst = nullptr;

    world.input.QueueKeyTap(engine::Key::Escape);
    StepFrames(1);
    EXPECT_EQ(reader->presses, 1);
}

TEST_F(BackKeyTest, AHoldInAnotherWorldLeavesThisOneAlone) {
    engine::World other;
    BackKey::Hold hold(other);
    world.input.QueueKeyTap(engine::Key::Escape);
    StepFrames(1);
    EXPECT_EQ(reader->presses, 1);
}

}  // namespace
