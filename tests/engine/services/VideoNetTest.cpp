// Simulated VideoNet: placements load by themselves once initialised and after each show, retry after
// a failed load, and finish a show as finished, skipped or failed.
#include <gtest/gtest.h>

#include "AdNetworksFixture.h"

using engine::services::VideoNet;

namespace {

class VideoNetTest : public ads_testing::AdNetworksFixture {};

TEST_F(VideoNetTest, PlacementsLoadByThemselvesAfterInitialisation) {
    Make(Rates(1));
    StepSeconds(5);
    EXPECT_FALSE(ads->videoNet().IsReady("video")) << "nothing loads before Initialize";
    ads->videoNet().Initialize("1234567", false);
    // The two waits bracket the load time: not ready after 1.9 seconds, ready once 2.0 seconds
    // have passed.
    StepSeconds(1.9);
    EXPECT_FALSE(ads->videoNet().IsReady("rewardedVideo"));
    StepSeconds(0.1);
    EXPECT_TRUE(ads->videoNet().IsReady("video"));
    EXPECT_TRUE(ads->videoNet().IsReady("rewardedVideo"));
    EXPECT_FALSE(ads->videoNet().IsReady("banner"));
    EXPECT_EQ(heard, (std::vector<std::string>{"ready video", "ready rewardedVideo"}));
}

TEST_F(VideoNetTest, AFailedLoadTriesAgainAfterTheRetryTime) {
    auto s = Rates(1, 1);  // every load fails...
    Make(s);
    ads->videoNet().Initialize("1234567", false);
    StepSeconds(2);
    EXPECT_TRUE(Heard("error video: network error"));
    EXPECT_FALSE(ads->videoNet().IsReady("video"));
    // A failed load is not given up: "video" and "rewardedVideo" each leave one pending entry
    // behind, which makes two.
    EXPECT_EQ(ads->PendingCount(), 2u) << "each placement has a retry on its way";
}

TEST_F(VideoNetTest, ShowResultsPerPlacementAndPlayer) {
    const struct {
        const char* placement;
        bool watch;
        const char* finish;
    } cases[] = {
        {"rewardedVideo", true, "finish rewardedVideo finished"},
        {"rewardedVideo", false, "finish rewardedVideo skipped"},
        {"video", true, "finish video finished"},
    };
    // Each case gets a world of its own, so no load or show left from the case before can affect
    // it.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + (c.watch ? " watched" : " skipped"));
        heard.clear();
        engine::World w;
        auto& netw = w.AddSystem<engine::services::AdNetworks>(w, Rates(1));
        // The fixture is the listener here too, so events from this local world end up in the same
        // `heard`.
        netw.videoNet().AddListener(this);
        netw.videoNet().Initialize("1234567", false);
        // 121 steps of 1/60 are about 2.017 seconds, one step beyond the two-second load, so
        // rounding in the sum cannot leave it unfinished.
        for (int i = 0; i < 121; ++i) w.Step(1.0 / 60);
        heard.clear();
        netw.videoNet().Show(c.placement);
        // The overlay is up as soon as Show returns, while the start event is heard on the next
        // step.
        ASSERT_NE(netw.Showing(), nullptr);
        w.Step(1.0 / 60);
        EXPECT_EQ(heard, std::vector<std::string>{std::string("start ") + c.placement});
        // A watched video runs for about 6 seconds before it is closed, a skipped one for about 2
        // seconds before Skip.
        for (double t = 0; t < (c.watch ? 6.05 : 2.05); t += 1.0 / 60) w.Step(1.0 / 60);
        if (c.watch) netw.Showing()->Close();
        else netw.Showing()->Skip();
        w.Step(1.0 / 60);
        EXPECT_EQ(heard.back(), c.finish);
        // Showing used up the loaded video, and one step is too short for the next load to finish.
        EXPECT_FALSE(netw.videoNet().IsReady(c.placement));
        for (int i = 0; i < 121; ++i) w.Step(1.0 / 60);
        EXPECT_TRUE(netw.videoNet().IsReady(c.placement)) << "refilled after the show";
    }
}

TEST_F(VideoNetTest, ShowingWhatIsNotReadyOrFailsToPlayFinishesFailed) {
    Make(Rates(1, 0, 1));
    ads->videoNet().Show("rewardedVideo");  // before Initialize
    // Even an immediate failure is reported on a later step, so a caller is not called back from
    // inside Show.
    EXPECT_TRUE(heard.empty());
    StepFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"error rewardedVideo: not initialised", "finish rewardedVideo failed"}));
    ads->videoNet().Initialize("1234567", true);
    // With these rates loading succeeds, so the failure below comes from playing and not from an
    // empty placement.
    StepSeconds(2);
    heard.clear();
    ads->videoNet().Show("rewardedVideo");  // ready, but every show fails
    StepFrames(1);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"error rewardedVideo: the video failed to play",
                                               "finish rewardedVideo failed"}));
}

}  // namespace
