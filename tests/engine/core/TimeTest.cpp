// The clock, fixed steps, deferred calls and timed sequences on the manual clock.
#include <gmock/gmock.h>

#include "Probe.h"
#include "support/WorldFixture.h"

using testing_support::kFrame;
using testing_support::WorldFixture;

namespace {

// Notes the game time of each "Tick" and counts fixed steps. The methods are registered by name
// because Invoke and CancelInvoke refer to them by that string.
class Counter : public engine::Component {
public:
    Counter() {
        RegisterMethod("Tick", [this] { ticks.push_back(world().time.Now()); });
        RegisterMethod("SelfCancel", [this] { CancelInvoke("Tick"); });
    }
    std::vector<double> ticks;
    int fixedSteps = 0;

protected:
    void FixedUpdate() override { ++fixedSteps; }
};

class Clock : public WorldFixture {};

TEST_F(Clock, FixedStepsFollowScaledTimeWithACap) {
    auto* c = world.CreateObject("c")->AddComponent<Counter>();
    struct Case {
        float scale;
        double frame;
        int frames;
        int expectedSteps;
    };
    // The first case implies a step of 0.02 s: 60 frames of 1/60 s make 1 s and 50 steps. The
    // second makes 100 / 60 * 0.3 = 0.5 s and 25 steps. The last would need about 12 steps for its
    // 0.25 s, but the cap stops it at 8.
    const Case cases[] = {
        {1.0f, 1.0 / 60, 60, 50},   // one second of game time
        {0.3f, 1.0 / 60, 100, 25},  // 0.5 s of game time in slow motion
        {0.0f, 1.0 / 60, 60, 0},    // paused: no physics at all
        {1.0f, 0.25, 1, 8},         // a long frame: capped, surplus dropped
    };
    for (const Case& k : cases) {
        world.SetTimeScale(k.scale);
        c->fixedSteps = 0;
        StepFrames(1);  // settle the accumulator phase from the previous case
        c->fixedSteps = 0;
        const double before = world.time.Now();
        StepFrames(k.frames, k.frame);
        // Time left over from earlier frames can push one step into or out of the measured window,
        // hence the tolerance of 1.
        EXPECT_NEAR(c->fixedSteps, k.expectedSteps, 1) << "scale " << k.scale;
        // The clock advances by the full scaled time even when the steps were capped: 0.25 s in
        // the last case.
        EXPECT_NEAR(world.time.Now() - before, k.frames * k.frame * k.scale, 1e-9);
    }
}

TEST_F(Clock, DeferredCallCountsGameTime) {
    struct Case {
        float scale;
        double realSecondsUntilCall;  // negative: never
    };
    for (const Case& k : {Case{1.0f, 1.0}, Case{0.3f, 1.0 / 0.3}, Case{0.0f, -1}}) {
        engine::World w;
        auto* c = w.CreateObject("c")->AddComponent<Counter>();
        w.SetTimeScale(k.scale);
        c->Invoke("Tick", 1.0f);
        double t = 0;
        // t counts real time. The limit of 10 s lies well beyond the longest wait expected, 1 /
        // 0.3 = 3.33 s, and ends the case where the call does not come.
        while (c->ticks.empty() && t < 10) {
            w.Step(kFrame);
            t += kFrame;
        }
        if (k.realSecondsUntilCall < 0) {
            EXPECT_TRUE(c->ticks.empty());
            EXPECT_TRUE(c->IsInvoking("Tick"));
        } else {
            ASSERT_EQ(c->ticks.size(), 1u) << "scale " << k.scale;
            // Calls run inside Step, so the moment can be off by up to one frame; 1e-9 absorbs the
            // rounding of the summed t.
            EXPECT_NEAR(t, k.realSecondsUntilCall, kFrame + 1e-9) << "scale " << k.scale;
            EXPECT_FALSE(c->IsInvoking("Tick"));
        }
    }
}

TEST_F(Clock, DeferredCallsCoexistRunWhileHiddenAndDieWithTheComponent) {
    auto* o = world.CreateObject("o");
    auto* c = o->AddComponent<Counter>();
    c->Invoke("Tick", 0.5f);
    c->Invoke("Tick", 0.2f);
    o->SetActive(false);
    StepSeconds(0.6);
    EXPECT_EQ(c->ticks.size(), 2u);
    // Calls run in order of due time, not of request: the 0.2 s one comes first although it was
    // made second.
    EXPECT_LT(c->ticks[0], c->ticks[1]);
    c->Invoke("Tick", 0.1f);
    world.Destroy(o);
    StepSeconds(0.3);
    EXPECT_EQ(world.PendingInvokeCount(), 0u);
}

// Unloading drops every pending call of the dead components in one pass, and nothing of theirs is
// seen by components made after them, even at a reused address.
TEST_F(Clock, CallsOfDestroyedComponentsAreGoneAtOnceAndReachNoSuccessor) {
    std::vector<Counter*> counters;
    for (int i = 0; i < 200; ++i) {
        auto* c = world.CreateObject("o")->AddComponent<Counter>();
        c->InvokeRepeating("Tick", 0.5f, 0.5f);
        counters.push_back(c);
    }
    world.DestroyImmediate(counters[0]);
    EXPECT_EQ(world.PendingInvokeCount(), 199u) << "a destroyed component's calls are not pending";
    for (size_t i = 1; i < counters.size(); ++i) world.Destroy(&counters[i]->gameObject());
    StepFrames(1);
    EXPECT_EQ(world.PendingInvokeCount(), 0u);
    auto* fresh = world.CreateObject("fresh")->AddComponent<Counter>();
    EXPECT_FALSE(fresh->IsInvoking());
    // Long enough for the old 0.5 s repeats to have come due twice, had one of them survived.
    StepSeconds(1.0);
    EXPECT_TRUE(fresh->ticks.empty());
}

TEST_F(Clock, ZeroDelayRunsThisFrameAndUnknownNamesAreLogged) {
    auto* c = world.CreateObject("o")->AddComponent<Counter>();
    testing_support::LogCapture log;
    c->Invoke("Tick", 0);
    c->Invoke("NoSuchMethod", 0);
    world.Step(kFrame);
    EXPECT_EQ(c->ticks.size(), 1u);
    EXPECT_TRUE(log.Contains("NoSuchMethod"));
}

TEST_F(Clock, CancelFromAnEarlierCallOfTheSameFrameWins) {
    auto* c = world.CreateObject("o")->AddComponent<Counter>();
    // SelfCancel and the first Tick are due in the same frame. SelfCancel was requested first and
    // runs first, and its cancel by name removes both the Tick of that frame and the repeating
    // one, so 2 s pass without a tick.
    c->Invoke("SelfCancel", 0.1f);
    c->Invoke("Tick", 0.1f);
    c->InvokeRepeating("Tick", 0.5f, 0.5f);
    StepSeconds(2);
    EXPECT_TRUE(c->ticks.empty());
}

TEST_F(Clock, RepeatingCallKeepsItsPeriod) {
    auto* c = world.CreateObject("o")->AddComponent<Counter>();
    c->InvokeRepeating("Tick", 2.0f, 2.0f);
    StepSeconds(9);
    // 9 s holds ticks at 2, 4, 6 and 8; the next would come at 10. Comparing with multiples of the
    // period shows that lateness does not add up.
    ASSERT_EQ(c->ticks.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(c->ticks[i], 2.0 * (i + 1), kFrame + 1e-9);
}

// Timed sequences -------------------------------------------------------------------------------

class Sequencer : public engine::Component {
public:
    std::vector<std::string> log;
    // Logs a tick with its frame number, then waits, n times over. The wait also follows the last
    // tick, so "done" comes one wait after it.
    engine::Sequence Count(int n, float wait) {
        for (int i = 0; i < n; ++i) {
            log.push_back("tick" + std::to_string(i) + "@" + std::to_string(world().time.FrameCount()));
            co_await engine::WaitSeconds{wait};
        }
        log.push_back("done");
    }
    engine::Sequence Real(float wait) {
        co_await engine::WaitRealSeconds{wait};
        log.push_back("real");
    }
    // Starts a new sequence under the name it has just freed, so "Timer" stays running as a chain
    // of one-second waits.
    engine::Sequence Restarting() {
        co_await engine::WaitSeconds{1};
        log.push_back("timer");
        StopSequence("Timer");  // stops itself: must finish this step safely
        StartSequence("Timer", Restarting());
    }
    // The flag is taken by reference and read again on later frames, so it must outlive the
    // waiting sequence.
    engine::Sequence Until(const bool& flag) {
        co_await engine::WaitUntil{[&flag] { return flag; }};
        log.push_back("until");
    }
};

TEST_F(Clock, SequenceRunsToFirstWaitAtOnceAndResumesOnLaterFrames) {
    auto* s = world.CreateObject("s")->AddComponent<Sequencer>();
    // With a wait of 0 the sequence still gives up the rest of the frame: tick0 is logged inside
    // StartSequence at frame 0, tick1 in the first Step and done in the second.
    s->StartSequence("Count", s->Count(2, 0));
    EXPECT_THAT(s->log, ::testing::ElementsAre("tick0@0"));
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_THAT(s->log, ::testing::ElementsAre("tick0@0", "tick1@1", "done"));
    EXPECT_FALSE(s->IsSequenceRunning("Count"));
}

TEST_F(Clock, GameWaitsFreezeAtScaleZeroRealWaitsDoNot) {
    auto* s = world.CreateObject("s")->AddComponent<Sequencer>();
    world.SetTimeScale(0);
    s->StartSequence("Count", s->Count(1, 0.5f));
    s->StartSequence("Real", s->Real(0.5f));
    StepSeconds(1);
    EXPECT_THAT(s->log, ::testing::ElementsAre("tick0@0", "real"));
    world.SetTimeScale(1);
    StepSeconds(0.55);
    EXPECT_EQ(s->log.back(), "done");
}

TEST_F(Clock, DeactivationStopsSequencesAndHiddenObjectsRefuseNewOnes) {
    auto* o = world.CreateObject("loading");
    auto* s = o->AddComponent<Sequencer>();
    s->StartSequence("Count", s->Count(10, 0.2f));
    StepSeconds(0.3);
    o->SetActive(false);
    const size_t seen = s->log.size();
    EXPECT_EQ(world.RunningSequenceCount(), 0u);
    testing_support::LogCapture log;
    s->StartSequence("Count", s->Count(10, 0.2f));
    EXPECT_TRUE(log.Contains("inactive"));
    o->SetActive(true);
    StepSeconds(2);
    // Creating a Sequence runs none of its body, so the refused start logged no tick, and showing
    // the object again revives nothing.
    EXPECT_EQ(s->log.size(), seen);
}

TEST_F(Clock, SequenceThatStopsAndRestartsItselfByName) {
    auto* s = world.CreateObject("ads")->AddComponent<Sequencer>();
    s->StartSequence("Timer", s->Restarting());
    StepSeconds(3.5);
    // The waits end at about 1, 2 and 3 s; the fourth is still under way at 3.5 s.
    EXPECT_EQ(std::count(s->log.begin(), s->log.end(), "timer"), 3);
    EXPECT_TRUE(s->IsSequenceRunning("Timer"));
    s->StopSequence("Timer");
    EXPECT_FALSE(s->IsSequenceRunning("Timer"));
}

TEST_F(Clock, WaitUntilResumesWhenTheConditionHolds) {
    auto* o = world.CreateObject("reader");
    auto* s = o->AddComponent<Sequencer>();
    bool done = false;
    s->StartSequence("Download", s->Until(done));
    StepFrames(5);
    EXPECT_TRUE(s->log.empty());
    done = true;
    world.Step(kFrame);
    EXPECT_THAT(s->log, ::testing::ElementsAre("until"));
    // A destroyed owner frees its sequences.
    static const bool never = false;
    s->StartSequence("Download", s->Until(never));
    world.Destroy(o);
    world.Step(kFrame);
    EXPECT_EQ(world.RunningSequenceCount(), 0u);
}

}  // namespace

namespace {

// Delays are floats; the frames that should meet them are sums of the same decimals. A call or wait
// written as 0.2 s on 0.01 s frames ends on frame 20, not one frame late because 0.2f is a little
// more than 0.2.
TEST_F(Clock, FloatDelaysEndOnTheFrameTheirDecimalNames) {
    // Widened directly, 0.2f becomes about 0.200000003; Seconds yields the double that the decimal
    // names.
    EXPECT_EQ(engine::Time::Seconds(0.2f), 0.2);
    EXPECT_EQ(engine::Time::Seconds(1.1f), 1.1);
    EXPECT_EQ(engine::Time::Seconds(0.0f), 0.0);
    struct Case {
        float delay;
        double frame;
    };
    for (const Case k : {Case{0.2f, 0.01}, Case{1.1f, 0.01}, Case{0.2f, 1.0 / 60}, Case{0.3f, 0.02},
                         Case{1.2f, 1.0 / 60}, Case{4.95f, 1.0 / 60}}) {
        SCOPED_TRACE(testing::Message() << k.delay << " on " << k.frame);
        engine::World w;
        auto* c = w.CreateObject("c")->AddComponent<Counter>();
        auto* s = w.CreateObject("s")->AddComponent<Sequencer>();
        c->Invoke("Tick", k.delay);
        s->StartSequence("Wait", s->Count(1, k.delay));
        int frames = 0;
        while (c->ticks.empty() && frames < 1000) {
            w.Step(k.frame);
            ++frames;
        }
        // Rounding gives the whole number of frames: 0.2 / 0.01 is 20, 1.2 at 60 frames a second
        // is 72, and 4.95 is 297.
        const int expected = static_cast<int>(std::lround(k.delay / k.frame));
        EXPECT_EQ(frames, expected);
        // The sequence resumes on the same frame as the call.
        EXPECT_EQ(s->log.back(), "done");
        w.Step(k.frame);
    }
}

}  // namespace
