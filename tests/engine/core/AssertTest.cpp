// The two tiers of programmer errors: an invariant stops the program in every build; a misuse stops a
// debug build, and a release build logs the call site once and lets the caller return a safe value.
// Either one reaches the replaceable handler first, which is how a test sees it in any build.
#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/World.h"
#include "support/AssertGuard.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::AssertFailure;
using testing_support::AssertGuard;
using testing_support::LogCapture;

int ReadThrough(const int* p) {
    SKY_CHECK_RETURN(p != nullptr, "read through a null pointer", -1);
    return *p;
}
int ReadElsewhere(const int* p) {
    SKY_CHECK_RETURN(p != nullptr, "read elsewhere through a null pointer", -2);
    return *p;
}
void Invariant(bool holds) { SKY_ASSERT(holds, "the invariant broke"); }

// The test program's own handler (which fails the test) is set aside, and the policy put back after.
class NoHandler : public ::testing::Test {
protected:
    void SetUp() override { saved_ = engine::SetAssertHandler({}); }
    void TearDown() override {
        engine::SetAssertHandler(std::move(saved_));
        engine::SetMisuseStops(stopsBefore_);
    }

private:
    engine::AssertHandler saved_;
    bool stopsBefore_ = engine::MisuseStops();
};

TEST(Assert, EitherTierReachesTheHandlerWhateverTheBuildDoesAfterIt) {
    const bool stopsBefore = engine::MisuseStops();
    for (const bool stops : {true, false}) {
        engine::SetMisuseStops(stops);
        AssertGuard guard;
        EXPECT_THROW(Invariant(false), AssertFailure) << "stops " << stops;
        try {
            ReadThrough(nullptr);
            ADD_FAILURE() << "a misuse went past the handler, stops " << stops;
        } catch (const AssertFailure& e) {
            EXPECT_STREQ(e.what(), "read through a null pointer");
        }
    }
    engine::SetMisuseStops(stopsBefore);
}

TEST(Assert, AHoldingCheckIsTrueAndEvaluatesItsConditionOnce) {
    AssertGuard guard;
    int evaluations = 0;
    const int value = 5;
    EXPECT_TRUE(SKY_CHECK(++evaluations == 1, "counted"));
    EXPECT_EQ(evaluations, 1);
    EXPECT_EQ(ReadThrough(&value), 5);
    EXPECT_NO_THROW(Invariant(true));
}

TEST_F(NoHandler, InReleaseAMisuseLogsOncePerCallSiteAndReturnsTheSafeValue) {
    engine::SetMisuseStops(false);
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ReadThrough(nullptr), -1);
        EXPECT_EQ(ReadElsewhere(nullptr), -2);
    }
    ASSERT_EQ(log.CountAtLeast(spdlog::level::err), 2u);
    EXPECT_TRUE(log.Contains("read through a null pointer"));
    EXPECT_TRUE(log.Contains("read elsewhere through a null pointer"));
    EXPECT_FALSE(SKY_CHECK(false, "an inline check"));
    EXPECT_EQ(log.CountAtLeast(spdlog::level::err), 3u);
}

using NoHandlerDeathTest = NoHandler;

TEST_F(NoHandlerDeathTest, AnInvariantStopsEveryBuildAndAMisuseStopsADebugBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::SetMisuseStops(false);
    EXPECT_DEATH(Invariant(false), "the invariant broke");
    engine::SetMisuseStops(true);
    EXPECT_DEATH(ReadThrough(nullptr), "read through a null pointer");
}

}  // namespace

namespace {

struct Counter : engine::WorldSystem {
    int frames = 0;
    void Frame() override { ++frames; }
};

// Misuses of the world that a release build survives: each is refused, logged once, and leaves the
// world as it was.
class WorldMisuse : public NoHandler {
protected:
    void SetUp() override {
        NoHandler::SetUp();
        engine::SetMisuseStops(false);
    }
    engine::World world;
};

struct MisusesTheFrame : engine::Component {
    bool loaded = true;
    void Update() override {
        world().Step(1.0);
        loaded = world().LoadSceneNow("Start");
    }
};

TEST_F(WorldMisuse, IsRefusedAndTheWorldGoesOnAsItWas) {
    LogCapture log;
    Counter& counter = world.AddSystem<Counter>();
    EXPECT_EQ(&world.AddSystem<Counter>(), &counter) << "the system already there";

    int built = 0;
    world.RegisterScene("Start", 0, [&built](engine::World&) { built = 1; });
    world.RegisterScene("Start", 1, [&built](engine::World&) { built = 2; });
    ASSERT_TRUE(world.LoadSceneNow("Start"));
    EXPECT_EQ(built, 1) << "the scene registered first";

    engine::GameObject* parent = world.CreateObject("parent");
    engine::GameObject* child = world.CreateObject("child", parent);
    parent->transform.SetParent(&child->transform);
    EXPECT_EQ(parent->transform.Parent(), nullptr);
    EXPECT_EQ(child->transform.Parent(), &parent->transform);

    world.EndBuild();
    auto* frame = world.CreateObject("frame")->AddComponent<MisusesTheFrame>();
    world.Step(0.1);  // starts it
    world.Step(0.1);
    EXPECT_FALSE(frame->loaded);
    EXPECT_EQ(counter.frames, 2) << "the step from inside the frame ran no frame";
    EXPECT_NEAR(world.time.UnscaledNow(), 0.2, 1e-9);

    world.Step(0.1);  // the same misuses again say nothing more
    EXPECT_EQ(log.CountAtLeast(spdlog::level::err), 6u);
}

}  // namespace
