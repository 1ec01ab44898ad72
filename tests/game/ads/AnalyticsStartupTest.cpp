// The analytics start-up: its first frame asks for the dependency check, whose answer turns collection
// on; an event sent before that is kept.
#include <gtest/gtest.h>

#include "engine/services/Analytics.h"
#include "game/ads/AnalyticsStartup.h"
#include "support/WorldFixture.h"

using engine::services::Analytics;

namespace {

class AnalyticsStartupTest : public testing_support::WorldFixture {};

TEST_F(AnalyticsStartupTest, CollectionGoesOnWhenTheDependencyCheckAnswers) {
    auto& analytics = world.AddSystem<Analytics>(world, engine::services::AnalyticsSettings{});
    Analytics::SetAnalyticsCollectionEnabled(false);
    world.CreateObject("Analytics")->AddComponent<game::AnalyticsStartup>();
    Analytics::ProgressionEvent(engine::services::ProgressionStatus::Start, "AdscriptScene", "GameOpened");
    EXPECT_FALSE(analytics.CollectionEnabled());
    StepFrames(1);  // the first frame asks; the answer comes from the frame loop
    EXPECT_TRUE(analytics.CollectionEnabled());
    ASSERT_EQ(analytics.Recent().size(), 1u);
    EXPECT_EQ(analytics.Recent().front().progression2, "GameOpened");
}

}  // namespace
