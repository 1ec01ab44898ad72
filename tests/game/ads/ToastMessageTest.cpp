// Toasts go through the platform's UI thread to the UI's toast; the text crosses threads under a
// lock, and of two toasts asked for before the UI thread runs, the later text shows.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/UiSystem.h"
#include "game/ads/ToastMessage.h"
#include "support/WorldFixture.h"

namespace {

class ToastMessageTest : public testing_support::WorldFixture {
protected:
    engine::ui::UiSystem* ui = &world.AddSystem<engine::ui::UiSystem>(world);
    game::ToastMessage* toast = world.CreateObject("Toast")->AddComponent<game::ToastMessage>();
};

TEST_F(ToastMessageTest, ATextReachesTheScreenThroughTheUiThread) {
    EXPECT_EQ(game::ToastMessage::instance.Get(), toast);
    StepFrames(1);
    toast->showToastOnUiThread("Ads are not ready. Please Tap again.");
    toast->WaitForUiThread();
    StepFrames(1);
    EXPECT_TRUE(ui->GetToast().Visible());
    EXPECT_EQ(ui->GetToast().CurrentMessage(), "Ads are not ready. Please Tap again.");
    StepSeconds(2.5);
    EXPECT_FALSE(ui->GetToast().Visible());
}

TEST_F(ToastMessageTest, AToastAskedBeforeTheFirstFrameIsNotLost) {
    toast->showToastOnUiThread("These are all testing ids..Please turn of testing mode");
    toast->WaitForUiThread();
    StepFrames(1);
    EXPECT_EQ(ui->GetToast().CurrentMessage(), "These are all testing ids..Please turn of testing mode");
}

TEST_F(ToastMessageTest, TheLaterTextWinsWhenTheUiThreadRunsLate) {
    StepFrames(1);
    // Many toasts asked for while the frame loop runs: whatever the UI thread saw, the last text is
    // the one on the screen once it caught up, and no text was torn.
    for (int i = 0; i < 200; ++i) {
        toast->showToastOnUiThread("toast " + std::to_string(i));
        if (i % 10 == 0) StepFrames(1);
    }
    toast->WaitForUiThread();
    EXPECT_EQ(toast->ToastString(), "toast 199");
    std::string last;
    StepFrames(1);
    for (int frames = 0; frames < 60 * 600 && ui->GetToast().Visible(); ++frames) {
        last = ui->GetToast().CurrentMessage();
        EXPECT_EQ(last.rfind("toast ", 0), 0u) << last;
        StepFrames(1);
    }
    EXPECT_EQ(last, "toast 199");
}

}  // namespace
