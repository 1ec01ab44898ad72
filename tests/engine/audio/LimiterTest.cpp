#include "engine/audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace engine::audio {
namespace {

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

TEST(LimiterTest, NoSampleLeavesAboveTheCeiling) {
    // Loud noise, a full-scale square, a sudden spike, sums far over full scale, infinities.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> wide(-6, 6);
    std::vector<std::vector<float>> signals(4);
    for (int i = 0; i < 44100; ++i) {
        signals[0].push_back(wide(random));
        signals[1].push_back(i / 50 % 2 ? 1.0f : -1.0f);
        signals[2].push_back(i == 20000 ? 40.0f : 0.01f * std::sin(i * 0.05f));
        signals[3].push_back(i == 300 ? INFINITY : 3 * std::sin(i * 0.01f));
    }
    for (size_t n = 0; n < signals.size(); ++n) {
        Limiter limiter({.ceiling = 0.84f, .inputGain = 0.8f});
        std::vector<float> s = signals[n];
        limiter.Process(s, 2);
        for (float x : s) ASSERT_TRUE(std::isfinite(x)) << "signal " << n;
        EXPECT_LE(Peak(s), 0.84f) << "signal " << n;
    }
}

TEST(LimiterTest, QuietSoundPassesAtTheBusLevelAndTheGainRecovers) {
    Limiter limiter({.ceiling = 0.84f, .inputGain = 0.8f, .release = 0.1f});
    std::vector<float> quiet(2000, 0.5f);
    limiter.Process(quiet, 2);
    for (float x : quiet) ASSERT_FLOAT_EQ(x, 0.4f);  // only the bus level, no limiting

    std::vector<float> loud(200, 4.0f);
    limiter.Process(loud, 2);
    EXPECT_LT(limiter.Gain(), 0.3f);
    // Half a second later the gain is back near unity: the limiter does not hold the mix down.
    std::vector<float> after(2 * 22050, 0.1f);
    limiter.Process(after, 2);
    EXPECT_GT(limiter.Gain(), 0.99f);
    EXPECT_NEAR(after.back(), 0.08f, 1e-3f);
}

TEST(LimiterTest, BothChannelsShareTheGain) {
    Limiter limiter({.ceiling = 0.5f, .inputGain = 1});
    std::vector<float> s{2.0f, 0.2f};  // left over, right under
    limiter.Process(s, 2);
    EXPECT_FLOAT_EQ(s[0], 0.5f);
    EXPECT_FLOAT_EQ(s[1], 0.05f) << "the quieter side drops by the same share";
}

}  // namespace
}  // namespace engine::audio
