// Quitting is a request: the caller's next statements run, the current frame ends, then the loop stops.
#include <gtest/gtest.h>

#include "support/WorldFixture.h"
#include "engine/platform/Quit.h"

namespace {

class Quitter : public engine::Component {
public:
    bool ranAfter = false;
    // -1 means the request has not been made yet. The request sets it to 0, and each later Update
    // adds one.
    int updatesAfterQuit = -1;

protected:
    void Update() override {
        if (updatesAfterQuit >= 0) {
            ++updatesAfterQuit;
            return;
        }
        engine::platform::RequestQuit(world(), "Quitter");
        // Reached only if RequestQuit returns to its caller instead of ending the process on the
        // spot.
        ranAfter = true;
        updatesAfterQuit = 0;
    }
};

class QuitTest : public testing_support::WorldFixture {};

TEST_F(QuitTest, TheCallReturnsAndTheWorldAsksTheLoopToStop) {
    // Must exist before the step, since the quit message is logged during that frame.
    testing_support::LogCapture log;
    auto* quitter = world.CreateObject("Quitter")->AddComponent<Quitter>();
    EXPECT_FALSE(world.QuitRequested());
    StepFrames(1);
    EXPECT_TRUE(quitter->ranAfter);
    EXPECT_EQ(quitter->updatesAfterQuit, 0) << "the frame of the request finished normally";
    EXPECT_TRUE(world.QuitRequested());
    EXPECT_TRUE(log.Contains("quit requested by Quitter"));
}

}  // namespace
