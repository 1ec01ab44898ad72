// The game's synthesised clips: present, audible, never clipped, seamless loops, the same on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLibrary.h"
#include "game/frontend/GameClips.h"
#include "support/WorldFixture.h"

namespace {

using engine::audio::AudioClip;
using engine::audio::ClipLibrary;
using game::GameClips;

// One synthesis for the whole suite: the checks only read.
const ClipLibrary& Library() {
    static const ClipLibrary library = GameClips::MakeAll();
    return library;
}

double Rms(std::span<const float> s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

struct ClipCase {
    const char* name;
    double minSeconds;
    double maxSeconds;
    bool loop;
};
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class GameClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(GameClipTest, IsAudibleBoundedAndShaped) {
    const ClipCase c = GetParam();
    auto clip = Library().Get(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), c.name);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_GE(clip->Length(), c.minSeconds);
    EXPECT_LE(clip->Length(), c.maxSeconds);

    const auto s = clip->Samples();
    for (float x : s) ASSERT_TRUE(std::isfinite(x));
    // The limiter rounds peaks off below full scale: nothing reaches +-1.
    EXPECT_LT(clip->Peak(), 0.99f);
    EXPECT_GT(clip->Peak(), 0.3f);
    EXPECT_GT(Rms(s, 0, s.size()), 0.02);

    // Both channels carry sound (a stereo mix, not one silent side).
    double left = 0, right = 0;
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        left += std::fabs(s[i]);
        right += std::fabs(s[i + 1]);
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    EXPECT_GT(std::min(left, right) / std::max(left, right), 0.5);

    // Starts and ends at silence; for a loop that means the join is click-free.
    EXPECT_LT(std::fabs(s[0]), 1e-3f);
    EXPECT_LT(std::fabs(s[1]), 1e-3f);
    EXPECT_LT(std::fabs(s[s.size() - 1]), 1e-3f);
    EXPECT_LT(std::fabs(s[s.size() - 2]), 1e-3f);
    if (c.loop) {
        // The last 10 ms are a tail, far quieter than the body of the tune.
        const size_t tail = 441 * 2;
        EXPECT_LT(Rms(s, s.size() - tail, s.size()), 0.1 * Rms(s, 0, s.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(AllClips, GameClipTest,
                         ::testing::Values(ClipCase{"click", 0.02, 0.2, false}, ClipCase{"pageChange", 0.2, 1.0, false},
                                           ClipCase{"carChange", 0.2, 1.0, false}, ClipCase{"star", 0.3, 1.5, false},
                                           ClipCase{"fail", 0.8, 2.5, false}, ClipCase{"finish", 1.0, 2.5, false},
                                           ClipCase{"menuTune", 8.0, 16.0, true}, ClipCase{"gameTune", 8.0, 16.0, true},
                                           ClipCase{"landing", 0.2, 0.8, false}, ClipCase{"crash", 0.6, 2.0, false}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(GameClips, MakeAllHoldsEveryName) {
    EXPECT_EQ(Library().Size(), GameClips::kClipNames.size());
    for (std::string_view name : GameClips::kClipNames) EXPECT_TRUE(Library().Has(name)) << name;
}

TEST(GameClips, OutputIsDeterministic) {
    const ClipLibrary again = GameClips::MakeAll();
    for (std::string_view name : GameClips::kClipNames) {
        auto a = Library().Get(name);
        auto b = again.Get(name);
        ASSERT_EQ(a->Samples().size(), b->Samples().size()) << name;
        EXPECT_EQ(std::memcmp(a->Samples().data(), b->Samples().data(), a->Samples().size_bytes()), 0) << name;
    }
}

// A button click must answer at once: its sound is there within the first few milliseconds.
TEST(GameClips, EffectsStartPromptly) {
    for (const char* name : {"click", "star", "carChange"}) {
        auto s = Library().Get(name)->Samples();
        EXPECT_GT(Rms(s, 0, 2 * 441 / 2), 0.02) << name << " is silent in its first 5 ms";
    }
}

// The music sits under the effects: a tune is not louder than the effects played over it.
TEST(GameClips, MusicIsQuieterThanEffects) {
    auto rms = [](const char* name) {
        auto s = Library().Get(name)->Samples();
        return Rms(s, 0, s.size());
    };
    const double loudestTune = std::max(rms("menuTune"), rms("gameTune"));
    EXPECT_LT(Library().Get("menuTune")->Peak(), Library().Get("star")->Peak());
    EXPECT_LT(loudestTune, 0.35);
}

TEST(GameClips, UnknownNameGivesNullAndALogLine) {
    testing_support::LogCapture log;
    EXPECT_EQ(GameClips::Make("applause"), nullptr);
    EXPECT_EQ(Library().Get("applause"), nullptr);
    EXPECT_EQ(log.CountAtLeast(spdlog::level::warn), 2u);
}

TEST(ClipLibrary, AddReplacesByName) {
    ClipLibrary lib;
    lib.Add(std::make_shared<AudioClip>("x", std::vector<float>(10, 0.1f), 1));
    lib.Add(std::make_shared<AudioClip>("x", std::vector<float>(20, 0.1f), 1));
    ASSERT_EQ(lib.Size(), 1u);
    EXPECT_EQ(lib.Get("x")->FrameCount(), 20u);
    EXPECT_EQ(lib.Names(), std::vector<std::string>{"x"});
}

}  // namespace
