/*
 * Runs object and value tweens inside a small world and checks where things are after a known
 * amount of simulated time. The fixture supplies the world, the tween system and the stepping
 * helpers, which advance 60 frames a second, so 0.5 s is 30 frames. Each test starts tweens,
 * steps, and compares with a position worked out from the curve. Together they fix the timing
 * rules, what a tween reads as its start, when one tween replaces another on the same object, and
 * when completion callbacks run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenTestSupport.h"

using namespace engine;
using namespace engine::tween;
using tween_test::ExpectVec;

namespace {

class TweenSystemTest : public tween_test::TweenFixture {};

TEST_F(TweenSystemTest, MoveToTakesItsDurationInFramesAndCompletesOnce) {
    GameObject& box = Make("box", Vec3(0, 1, 2));
    int completed = 0;
    MoveTo(box, Vec3(10, 1, 2), {.duration = 0.5f, .onComplete = [&] { ++completed; }});
    EXPECT_EQ(box.transform.Position(), Vec3(0, 1, 2));  // nothing moves before the first frame

    StepFrames(15);
    ExpectVec(box.transform.Position(), Vec3(5, 1, 2));
    // Frame 29 of 30 must still be short of the target, which catches a tween that finishes one
    // frame early.
    StepFrames(14);
    EXPECT_LT(box.transform.Position().x, 10);
    EXPECT_EQ(completed, 0);
    StepFrames(1);  // 30 frames = 0.5 s
    ExpectVec(box.transform.Position(), Vec3(10, 1, 2), 1e-5f);
    EXPECT_EQ(completed, 1);
    // Half a second of further frames shows that a finished tween is dropped and does not call
    // back again.
    StepFrames(30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.Count(), 0u);
}

// A component that starts a tween from Update on one chosen frame: the tween's clock starts then.
class StartsTweenInUpdate : public Component {
public:
    int frame = 0;
    int startOn = 3;
    void Update() override {
        // The equality test makes this fire on a single frame; with >= each later frame would
        // start a new tween.
        if (++frame == startOn) MoveToAxis(gameObject(), Axis::X, 6, {.duration = 0.1f});
    }
};

// If the frame that creates the tween also counted, x would be 4 instead of 3 at the middle check.
TEST_F(TweenSystemTest, ATweenStartedDuringAFrameBeginsCountingOnTheNext) {
    GameObject& box = Make("box");
    box.AddComponent<StartsTweenInUpdate>();
    StepFrames(3);  // the tween is made in frame 3's Update
    EXPECT_FLOAT_EQ(box.transform.Position().x, 0);
    StepFrames(3);  // 3 of its 6 frames
    EXPECT_NEAR(box.transform.Position().x, 3, 1e-3f);
    StepFrames(3);
    EXPECT_FLOAT_EQ(box.transform.Position().x, 6);
}

// The start is read when the delay ends. From 4 to 10 the halfway point is 7; a start read at the
// call would give 5.
TEST_F(TweenSystemTest, ADelayedToTweenStartsFromWhereTheObjectIsWhenTheDelayEnds) {
    GameObject& box = Make("box");
    MoveTo(box, Vec3(10, 0, 0), {.duration = 1, .delay = 0.5f});
    StepSeconds(0.25);
    EXPECT_EQ(box.transform.Position(), Vec3(0));
    box.transform.SetPosition(Vec3(4, 0, 0));  // the game moves it during the delay
    StepSeconds(0.25);
    ExpectVec(box.transform.Position(), Vec3(4, 0, 0));
    StepSeconds(0.5);
    ExpectVec(box.transform.Position(), Vec3(7, 0, 0));
    StepSeconds(0.5);
    ExpectVec(box.transform.Position(), Vec3(10, 0, 0));
}

// At half speed, 2.5 s of real time is 1.25 s of game time. Less the 1 s delay, that leaves 0.25 s
// of the 0.5 s move, hence 0.5.
TEST_F(TweenSystemTest, DelayCountsOnTheTweensOwnClock) {
    GameObject& scaled = Make("scaled");
    GameObject& unscaled = Make("unscaled");
    MoveToAxis(scaled, Axis::X, 1, {.duration = 0.5f, .delay = 1});
    MoveToAxis(unscaled, Axis::X, 1, {.duration = 0.5f, .delay = 1, .ignoreTimeScale = true});
    world.SetTimeScale(0.5f);
    StepSeconds(1.5);  // 0.75 s of game time: the scaled tween is still waiting
    EXPECT_FLOAT_EQ(scaled.transform.Position().x, 0);
    EXPECT_FLOAT_EQ(unscaled.transform.Position().x, 1);
    StepSeconds(1.0);  // game time 1.25: half of the scaled move
    EXPECT_NEAR(scaled.transform.Position().x, 0.5f, 1e-3f);
}

// A from tween takes the current value as its goal, so the scale has to be set before the call. It
// then writes the from value straight away, so the object does not show at full size during the
// delay.
TEST_F(TweenSystemTest, FromTweenJumpsAtTheCallAndReturnsToTheSetValue) {
    // An entrance: a close button held at zero scale through its 2 s delay, then popping in.
    GameObject& closeBtn = Make("closeBtn");
    closeBtn.transform.SetLocalScale(Vec3(1.5f, 1.5f, 1));
    ScaleFrom(closeBtn, Vec3(0), {.duration = 0.5f, .delay = 2, .ease = Ease::easeOutBack});
    EXPECT_EQ(closeBtn.transform.LocalScale(), Vec3(0));  // at once, before any frame
    StepSeconds(1.9);
    EXPECT_EQ(closeBtn.transform.LocalScale(), Vec3(0));
    // 2.35 s in total, which is 70% of the way through the half-second pop, where easeOutBack is
    // above 1.
    StepSeconds(0.1 + 0.35);
    EXPECT_GT(closeBtn.transform.LocalScale().x, 1.5f);  // easeOutBack overshoots the set scale
    StepSeconds(0.2);
    ExpectVec(closeBtn.transform.LocalScale(), Vec3(1.5f, 1.5f, 1), 1e-5f);
}

TEST_F(TweenSystemTest, SingleAxisTweensLeaveTheOtherAxesAlone) {
    // Countdown: the panel slides in from world x = -2000, the label shrinks from x = y = 10.
    GameObject& panel = Make("panel", Vec3(100, 50, 7));
    GameObject& label = Make("label");
    label.transform.SetLocalScale(Vec3(1, 2, 3));
    MoveFromAxis(panel, Axis::X, -2000, {.duration = 0.5f});
    // Axes left out of AxisValues are not written, so z stays 3. Each given axis has its own goal:
    // halfway, x is between 10 and 1 at 5.5, and y between 10 and 2 at 6.
    ScaleFrom(label, AxisValues{.x = 10, .y = 10}, {.duration = 0.5f});
    ExpectVec(panel.transform.Position(), Vec3(-2000, 50, 7));
    ExpectVec(label.transform.LocalScale(), Vec3(10, 10, 3));

    StepSeconds(0.25);
    ExpectVec(panel.transform.Position(), Vec3(-950, 50, 7), 0.01f);
    ExpectVec(label.transform.LocalScale(), Vec3(5.5f, 6, 3));
    // Another axis changed by the game meanwhile stays changed.
    panel.transform.SetPosition(panel.transform.Position() + Vec3(0, 5, 0));
    StepSeconds(0.25);
    ExpectVec(panel.transform.Position(), Vec3(100, 55, 7));
    ExpectVec(label.transform.LocalScale(), Vec3(1, 2, 3));
}

// Space::Self aims at a local coordinate and the default at a world one. The same target y = 0
// therefore ends at world 300 in the first case and at local -300 in the second.
TEST_F(TweenSystemTest, LocalSpaceMovesInTheParentsSpace) {
    // A gift popup slides to local y = 0 inside a panel that sits at world y = 300.
    GameObject& canvas = Make("canvas", Vec3(0, 300, 0));
    GameObject& popup = Make("popup", Vec3(0, 0, 0), &canvas);
    popup.transform.SetLocalPosition(Vec3(4, -800, 1));
    MoveToAxis(popup, Axis::Y, 0, {.duration = 0.3f, .space = Space::Self});
    StepSeconds(0.3);
    ExpectVec(popup.transform.LocalPosition(), Vec3(4, 0, 1));
    ExpectVec(popup.transform.Position(), Vec3(4, 300, 1));

    // The world default on the same object: world y = 0, local y = -300.
    MoveToAxis(popup, Axis::Y, 0, {.duration = 0.3f});
    StepSeconds(0.3);
    ExpectVec(popup.transform.LocalPosition(), Vec3(4, -300, 1));
}

// A move and a rotation are separate channels, so neither replaces the other when both start
// together.
TEST_F(TweenSystemTest, CameraViewMovesAndRotatesTogetherInLocalSpace) {
    GameObject& car = Make("car", Vec3(50, 0, 50));
    car.transform.SetEulerAngles(Vec3(0, 90, 0));
    GameObject& cam = Make("mainCam", Vec3(0), &car);
    cam.transform.SetLocalPosition(Vec3(0, 3, -8));
    cam.transform.SetLocalEulerAngles(Vec3(10, 0, 0));
    const TweenParams view{.duration = 1, .ease = Ease::easeInQuad, .space = Space::Self};
    MoveTo(cam, Vec3(0, 12, -3), view);
    RotateTo(cam, Vec3(50, 0, 0), view);
    StepSeconds(0.5);  // easeInQuad: a quarter of the way
    // A quarter of the way from 3 to 12 is 5.25, from -8 to -3 is -6.75, and from 10 to 50 degrees
    // is 20.
    ExpectVec(cam.transform.LocalPosition(), Vec3(0, 5.25f, -6.75f));
    tween_test::ExpectRotation(cam.transform.LocalRotation(), Vec3(20, 0, 0));
    StepSeconds(0.5);
    ExpectVec(cam.transform.LocalPosition(), Vec3(0, 12, -3));
    tween_test::ExpectRotation(cam.transform.LocalRotation(), Vec3(50, 0, 0));
    tween_test::ExpectRotation(car.transform.Rotation(), Vec3(0, 90, 0));  // the parent is untouched
}

TEST_F(TweenSystemTest, RotateToTurnsEachAngleTheShortWay) {
    GameObject& cam = Make("introCam");
    cam.transform.SetEulerAngles(Vec3(0, 350, 0));
    RotateTo(cam, Vec3(0, 10, 0), {.duration = 1});
    StepSeconds(0.5);
    const float yaw = cam.transform.EulerAngles().y;
    // Halfway from 350 to 10 is exactly 0, which rounding may report as just under 360, so both
    // sides are accepted.
    EXPECT_TRUE(yaw < 0.01f || yaw > 359.99f) << yaw;  // through 0, not through 180
    StepSeconds(0.5);
    EXPECT_NEAR(cam.transform.EulerAngles().y, 10, 0.01f);

    RotateTo(cam, Vec3(0, -90, 0), {.duration = 1});  // -90 is 270: 100 degrees back
    StepSeconds(0.5);
    // From 10 back 50 degrees is -40, which reads as 320.
    EXPECT_NEAR(cam.transform.EulerAngles().y, 320, 0.01f);
}

// Replacement waits until the later tween's delay is over. At 0.5 s one move ends just as the
// other begins, and the first must still reach -20 and call its completion, so done is 2.
TEST_F(TweenSystemTest, ADelayedMoveDoesNotCancelTheOneBeforeIt) {
    // The car carousel: out to x = -20, then back to 0 after a delay, both started together.
    GameObject& carsParent = Make("carsParent", Vec3(0, 1, 0));
    int done = 0;
    MoveToAxis(carsParent, Axis::X, -20, {.duration = 0.5f, .onComplete = [&] { ++done; }});
    MoveToAxis(carsParent, Axis::X, 0, {.duration = 0.5f, .delay = 0.5f, .onComplete = [&] { ++done; }});
    const std::vector<std::pair<double, float>> timeline{{0.25, -10}, {0.25, -20}, {0.25, -10}, {0.25, 0}};
    for (const auto& [step, x] : timeline) {
        StepSeconds(step);
        EXPECT_NEAR(carsParent.transform.Position().x, x, 1e-3f) << world.time.Now();
        EXPECT_FLOAT_EQ(carsParent.transform.Position().y, 1);
    }
    EXPECT_EQ(done, 2);
}

// The first move has reached 5 when the second takes over, so half of the way back to 0 is 2.5.
TEST_F(TweenSystemTest, ALaterTweenOfTheSameChannelTakesOver) {
    // Pressing the camera button twice quickly: the second view wins at once, the first ends silently.
    GameObject& cam = Make("cam");
    bool firstDone = false;
    MoveTo(cam, Vec3(10, 0, 0), {.duration = 1, .onComplete = [&] { firstDone = true; }});
    StepSeconds(0.5);
    MoveTo(cam, Vec3(0, 0, 0), {.duration = 1});
    StepSeconds(0.5);
    ExpectVec(cam.transform.Position(), Vec3(2.5f, 0, 0));
    StepSeconds(0.5);
    ExpectVec(cam.transform.Position(), Vec3(0));
    EXPECT_FALSE(firstDone);
}

// The second call finds the button somewhere between -1000 and 30. It must take over the goal of
// the running tween; using the current position as the goal would leave the button short of 30 for
// good.
TEST_F(TweenSystemTest, ReplayingAFromTweenMidWayKeepsTheSetValue) {
    // A panel shown again while its buttons still slide in: they must land where they belong.
    GameObject& button = Make("button", Vec3(30, 5, 0));
    const TweenParams slide{.duration = 0.6f, .delay = 0.05f, .ease = Ease::easeInOutCirc};
    MoveFromAxis(button, Axis::X, -1000, slide);
    StepSeconds(0.3);
    ASSERT_GT(button.transform.Position().x, -1000);
    ASSERT_LT(button.transform.Position().x, 30);
    MoveFromAxis(button, Axis::X, -1000, slide);
    EXPECT_FLOAT_EQ(button.transform.Position().x, -1000);
    // Delay and duration add up to 0.65 s, so 0.7 s is enough for the replay to finish.
    StepSeconds(0.7);
    ExpectVec(button.transform.Position(), Vec3(30, 5, 0));
    EXPECT_EQ(tweens.CountOn(button), 0u);
}

// Delays run from 0.05 to 0.2 s in steps of 0.05, so the slides end at 0.65, 0.7, 0.75 and 0.8 s.
// The different heights show that only x is animated.
TEST_F(TweenSystemTest, StaggeredSlidesStartOneAfterAnother) {
    std::vector<GameObject*> buttons;
    for (int i = 0; i < 4; ++i) {
        buttons.push_back(&Make("button", Vec3(0, 100.0f * i, 0)));
        MoveFromAxis(*buttons.back(), Axis::X, -1000,
                     {.duration = 0.6f, .delay = (i + 1) * 0.05f, .ease = Ease::easeInOutCirc});
    }
    StepSeconds(0.1);  // buttons 0 and 1 have begun, 2 and 3 still wait at -1000
    EXPECT_GT(buttons[0]->transform.Position().x, -1000);
    EXPECT_FLOAT_EQ(buttons[2]->transform.Position().x, -1000);
    EXPECT_FLOAT_EQ(buttons[3]->transform.Position().x, -1000);
    StepSeconds(0.65);  // 0.75 s: button 3 (starts 0.2) is not home yet
    EXPECT_FLOAT_EQ(buttons[2]->transform.Position().x, 0);
    EXPECT_LT(buttons[3]->transform.Position().x, 0);
    StepSeconds(0.05);  // 0.8 s: all in place
    for (int i = 0; i < 4; ++i) ExpectVec(buttons[i]->transform.Position(), Vec3(0, 100.0f * i, 0));
}

// For a ping-pong tween the duration covers one direction. The pulse goes from 1 to 0.8 in 0.5 s
// and back in another 0.5 s, so a full cycle takes 1 s.
TEST_F(TweenSystemTest, UnscaledPingPongRunsWhileTheGameIsPausedAndAScaledTweenFreezes) {
    GameObject& pulse = Make("pulse");
    GameObject& slider = Make("slider");
    ScaleTo(pulse, AxisValues{.x = 0.8f, .y = 0.8f},
            {.duration = 0.5f, .loop = LoopType::pingPong, .ignoreTimeScale = true});
    MoveToAxis(slider, Axis::X, 10, {.duration = 1});
    StepSeconds(0.25);
    world.SetTimeScale(0);
    const float sliderX = slider.transform.Position().x;
    EXPECT_NEAR(sliderX, 2.5f, 1e-3f);

    // One swing down to 0.8 and back to the set scale every 0.5 s, z untouched.
    const std::vector<std::pair<double, float>> swing{{0.25, 0.8f}, {0.25, 0.9f}, {0.25, 1.0f},
                                                      {0.25, 0.9f}, {0.25, 0.8f}, {1.0, 0.8f}};
    for (const auto& [step, expected] : swing) {
        StepSeconds(step);
        EXPECT_NEAR(pulse.transform.LocalScale().x, expected, 1e-3f) << world.time.UnscaledNow();
        EXPECT_NEAR(pulse.transform.LocalScale().y, expected, 1e-3f);
        EXPECT_FLOAT_EQ(pulse.transform.LocalScale().z, 1);
    }
    EXPECT_FLOAT_EQ(slider.transform.Position().x, sliderX);
    EXPECT_TRUE(IsTweening(pulse));  // endless

    world.SetTimeScale(1);
    // The slider had used 0.25 s before the pause, so it needs exactly the other 0.75 s.
    StepSeconds(0.75);
    EXPECT_FLOAT_EQ(slider.transform.Position().x, 10);
}

// At 1.25 s the second pass is a quarter done, so x is 1. It starts again from the original 0, not
// from the 4 it had reached.
TEST_F(TweenSystemTest, LoopStartsOverFromTheBeginning) {
    GameObject& o = Make("o");
    MoveToAxis(o, Axis::X, 4, {.duration = 1, .loop = LoopType::loop});
    StepSeconds(1.25);
    EXPECT_NEAR(o.transform.Position().x, 1, 1e-3f);
    StepSeconds(0.5);
    EXPECT_NEAR(o.transform.Position().x, 3, 1e-3f);
}

// The punch curve peaks at 1, so a start of 2 plus an amount of 0.5 can reach 2.5 at most. Thirty
// frames cover the whole half second; the loop takes 29 of them and the last one must land back on
// 2.
TEST_F(TweenSystemTest, PunchOvershootsAndSettlesBackOnTheStartScale) {
    GameObject& button = Make("button");
    button.transform.SetLocalScale(Vec3(2, 2, 1));
    PunchScale(button, Vec3(0.5f, 0.5f, 0), 0.5f);
    float peak = 0, low = 10;
    for (int i = 0; i < 29; ++i) {
        StepFrames(1);
        peak = std::max(peak, button.transform.LocalScale().x);
        low = std::min(low, button.transform.LocalScale().x);
        EXPECT_FLOAT_EQ(button.transform.LocalScale().z, 1);
    }
    EXPECT_GT(peak, 2.4f);
    EXPECT_LE(peak, 2.5f + 1e-4f);
    EXPECT_LT(low, 2);  // swings back under the start
    StepFrames(1);
    ExpectVec(button.transform.LocalScale(), Vec3(2, 2, 1), 1e-5f);
    EXPECT_FALSE(IsTweening(button));
}

// Each press must swing around the resting scale of 1. If it took the mid-swing scale as its base,
// the error would grow with every press.
TEST_F(TweenSystemTest, RepeatedPunchesNeverShiftTheScale) {
    GameObject& button = Make("button");
    for (int press = 0; press < 5; ++press) {
        PunchScale(button, Vec3(0.5f, 0.5f, 0), 0.5f);
        StepFrames(4);  // the next press lands mid-swing
    }
    StepSeconds(0.6);
    ExpectVec(button.transform.LocalScale(), Vec3(1), 1e-5f);
}

// Unlike a second ScaleTo, a punch does not replace the scale tween already running. It must also
// leave no offset behind, or the pulse would miss 1 at the end of its cycle.
TEST_F(TweenSystemTest, APunchOnTopOfAPulseLeavesThePulseRunning) {
    GameObject& button = Make("button");
    ScaleTo(button, AxisValues{.x = 0.8f, .y = 0.8f}, {.duration = 0.5f, .loop = LoopType::pingPong});
    StepSeconds(0.25);
    PunchScale(button, Vec3(0.5f, 0.5f, 0), 0.5f);
    StepSeconds(0.5);
    EXPECT_EQ(tweens.CountOn(button), 1u);  // only the pulse is left
    StepSeconds(0.25);                      // 1.0 s: the pulse is back at the set scale
    EXPECT_NEAR(button.transform.LocalScale().x, 1, 1e-3f);
}

TEST_F(TweenSystemTest, ATweenOnADestroyedObjectEndsQuietly) {
    GameObject& popup = Make("popup");
    GameObject& other = Make("other");
    bool completed = false;
    ScaleFrom(popup, Vec3(0), {.duration = 1, .onComplete = [&] { completed = true; }});
    MoveToAxis(other, Axis::X, 1, {.duration = 1});
    StepSeconds(0.5);
    world.Destroy(&popup);
    // Long enough for both tweens to have run out, so the zero count covers the dropped one and
    // the finished one. The popup must not be touched after Destroy.
    StepSeconds(1);
    EXPECT_FALSE(completed);
    EXPECT_FLOAT_EQ(other.transform.Position().x, 1);
    EXPECT_EQ(tweens.Count(), 0u);
}

// Cancelling by id stops one tween, and cancelling by object stops whatever is left on it. In both
// cases the value stays where it was and no completion runs.
TEST_F(TweenSystemTest, CancelStopsATweenWithoutItsCompletion) {
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    int completed = 0;
    const TweenId move = MoveToAxis(a, Axis::X, 10, {.duration = 1, .onComplete = [&] { ++completed; }});
    ScaleTo(a, Vec3(3), {.duration = 1, .onComplete = [&] { ++completed; }});
    MoveToAxis(b, Axis::X, 10, {.duration = 1, .onComplete = [&] { ++completed; }});
    StepSeconds(0.5);

    EXPECT_TRUE(tweens.Cancel(move));
    // An id that has already been cancelled is harmless to cancel again; the result just reports
    // that nothing was stopped.
    EXPECT_FALSE(tweens.Cancel(move));
    EXPECT_FALSE(tweens.IsRunning(move));
    StepSeconds(0.25);
    EXPECT_NEAR(a.transform.Position().x, 5, 1e-3f);
    // At 0.75 s the scale is about 2.5 on its way from 1 to 3, so it has passed the 2 it had when
    // the move was cancelled.
    EXPECT_GT(a.transform.LocalScale().x, 2);  // the scale tween goes on

    CancelAll(a);
    EXPECT_FALSE(IsTweening(a));
    EXPECT_TRUE(IsTweening(b));
    const Vec3 frozen = a.transform.LocalScale();
    StepSeconds(0.5);
    EXPECT_EQ(a.transform.LocalScale(), frozen);
    EXPECT_FLOAT_EQ(b.transform.Position().x, 10);
    EXPECT_EQ(completed, 1);  // only b's
}

// The value is written inside the call but the callback waits for the next frame, so callers can
// finish their own setup before onComplete runs.
TEST_F(TweenSystemTest, ZeroDurationLandsAtOnceAndCompletesInTheNextTweenPhase) {
    GameObject& popup = Make("popup");
    int completed = 0;
    ScaleTo(popup, Vec3(0), {.duration = 0, .onComplete = [&] { ++completed; }});
    EXPECT_EQ(popup.transform.LocalScale(), Vec3(0));
    EXPECT_EQ(completed, 0);
    StepFrames(1);
    EXPECT_EQ(completed, 1);
    StepFrames(1);
    EXPECT_EQ(completed, 1);
}

// The callback adds a tween while the system is still working through its tweens. The new one does
// not advance in that same frame, so y is 0 at 0.5 s and reaches 1 exactly 30 frames later.
TEST_F(TweenSystemTest, CompletionMayStartTheNextTween) {
    GameObject& o = Make("o");
    MoveToAxis(o, Axis::X, 1, {.duration = 0.5f, .onComplete = [&] { MoveToAxis(o, Axis::Y, 1, {.duration = 0.5f}); }});
    StepSeconds(0.5);
    ExpectVec(o.transform.Position(), Vec3(1, 0, 0));
    StepSeconds(0.5);
    ExpectVec(o.transform.Position(), Vec3(1, 1, 0));
}

TEST_F(TweenSystemTest, ValueTweensHandEachFrameToTheSetter) {
    std::vector<float> seen;
    Value(world, 10, 20, [&](float v) { seen.push_back(v); }, {.duration = 0.1f, .ease = Ease::easeInQuad});
    StepSeconds(0.2);
    // 0.1 s is 6 frames, so there is one setter call per frame, none at creation and none in the 6
    // frames after the end.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_NEAR(seen[2], 12.5f, 1e-3f);  // half way in time, a quarter in value
    EXPECT_FLOAT_EQ(seen.back(), 20);
}

TEST_F(TweenSystemTest, BadTimingsAreLoggedAndTreatedAsZero) {
    // Must exist before the tween is started, since the warnings are logged during the call.
    testing_support::LogCapture logs;
    GameObject& o = Make("o");
    MoveToAxis(o, Axis::X, 3, {.duration = -1, .delay = -2});
    EXPECT_FLOAT_EQ(o.transform.Position().x, 3);
    // One warning for the negative duration and one for the negative delay. With both taken as
    // zero, the object is at its target before any frame runs.
    EXPECT_EQ(logs.CountAtLeast(spdlog::level::warn), 2u);
}

}  // namespace
