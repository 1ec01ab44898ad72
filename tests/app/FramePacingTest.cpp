// The window loop's pacing and frame-time figures, on a manual clock: times are plain numbers here.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "app/FramePacer.h"
#include "app/FrameTimeStats.h"

namespace {

constexpr double kPeriod = 1.0 / 60;

TEST(FramePacer, HoldsTheCadenceOfTheRateExactly) {
    app::FramePacer pacer(60);
    EXPECT_DOUBLE_EQ(pacer.WaitBefore(0), 0) << "the first frame starts at once";
    // A loop whose sleeps overshoot a little every time still starts its frames a period apart.
    double now = 0, lastStart = 0;
    // Each pass sleeps 0.2 ms too long. If the pacer counted a period from each actual start, that
    // error would add up to about 0.12 s over the 599 gaps, far outside the 1 ms allowed below;
    // the due times must therefore advance on a fixed grid.
    for (int frame = 0; frame < 600; ++frame) {
        now += pacer.WaitBefore(now) + 0.0002;
        pacer.FrameStarted(now);
        lastStart = now;
        now += 0.004;  // the frame's work
    }
    EXPECT_NEAR(lastStart, 599 * kPeriod, 0.001) << "not 0.95 of a refresh, and no drift";
}

struct PacerCase {
    const char* name;
    std::vector<double> starts;  // frames started at these times
    double now;
    double wait;
};
// GoogleTest picks this up by argument lookup and prints the case's name on failure instead of its
// raw bytes.
void PrintTo(const PacerCase& c, std::ostream* os) { *os << c.name; }

class FramePacerWait : public testing::TestWithParam<PacerCase> {};

TEST_P(FramePacerWait, WaitsUntilTheNextFrameIsDue) {
    app::FramePacer pacer(60);
    for (double t : GetParam().starts) pacer.FrameStarted(t);
    EXPECT_NEAR(pacer.WaitBefore(GetParam().now), GetParam().wait, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FramePacerWait,
    testing::Values(PacerCase{"early in the frame", {0}, 0.005, kPeriod - 0.005},
                    PacerCase{"when due", {0}, kPeriod, 0},
                    PacerCase{
                        "a slightly late frame is made up", {0, kPeriod + 0.003}, kPeriod + 0.004, kPeriod - 0.004},
                    PacerCase{"after a stall the cadence counts from the late frame", {0, 0.5}, 0.5, kPeriod},
                    PacerCase{"a frame overdue", {0}, 0.1, 0}),
    [](const testing::TestParamInfo<PacerCase>& paramInfo) {
        std::string name;
        for (const char* c = paramInfo.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(FramePacer, SkippingPutsTheNextFrameAPeriodLater) {
    app::FramePacer pacer(50);
    pacer.FrameStarted(1.0);
    pacer.SkipNext();
    // At 50 frames a second the next frame was due at 1.02; the skip moves it to 1.04.
    EXPECT_NEAR(pacer.WaitBefore(1.0), 0.04, 1e-9);
    pacer.FrameStarted(1.04);
    EXPECT_NEAR(pacer.WaitBefore(1.04), 0.02, 1e-9) << "one frame only";
}

TEST(FramePacer, NoRateMeansNoWait) {
    for (double fps : {0.0, -5.0}) {
        app::FramePacer pacer(fps);
        pacer.FrameStarted(0);
        EXPECT_EQ(pacer.WaitBefore(0), 0);
        EXPECT_EQ(pacer.Period(), 0);
    }
}

TEST(FrameTimeStats, MedianAndPercentilesOfTheFrames) {
    app::FrameTimeStats stats;
    EXPECT_EQ(stats.Percentile(0.5), 0) << "no frames";
    // 90 frames of 10 ms, 10 of 40 ms.
    for (int i = 0; i < 90; ++i) stats.Add(0.010);
    // In order of length, frames 1 to 90 are short and 91 to 100 long, so 0.9 still falls on a
    // short frame and 0.95 on a long one.
    for (int i = 0; i < 10; ++i) stats.Add(0.040);
    EXPECT_EQ(stats.Count(), 100);
    const double bin = app::FrameTimeStats::kBinSeconds;
    EXPECT_NEAR(stats.Percentile(0.5), 0.010, bin);
    EXPECT_NEAR(stats.Percentile(0.9), 0.010, bin) << "the 90th frame is still a short one";
    EXPECT_NEAR(stats.Percentile(0.95), 0.040, bin);
    EXPECT_NEAR(stats.Percentile(1.0), 0.040, bin);
    EXPECT_NEAR(stats.Percentile(0.0), 0.010, bin);
}

TEST(FrameTimeStats, AStallBeyondTheRangeCountsInTheLastBin) {
    app::FrameTimeStats stats;
    stats.Add(3.0);
    stats.Add(-1.0);  // a clock that stepped back counts as no time
    // The 3 s frame is clamped to the top of the range, while the negative one lands in the first
    // bin and so is the lower of the two at 0.5.
    EXPECT_NEAR(stats.Percentile(1.0), app::FrameTimeStats::kBins * app::FrameTimeStats::kBinSeconds, 1e-3);
    EXPECT_NEAR(stats.Percentile(0.5), 0, app::FrameTimeStats::kBinSeconds);
}

}  // namespace
