// The synthesiser as a mechanism: a finished score is a clip of known length that makes its samples
// only when something reads or plays them, and the same score always gives the same samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "AudioTestSupport.h"
#include "engine/audio/Synth.h"
#include "support/AssertGuard.h"

namespace {

using namespace audio_test;
using engine::audio::Synth;

std::shared_ptr<AudioClip> Jingle() {
    Synth mix(0.5, false);
    mix.Note(0.0, 0.1, engine::audio::Hz(72), 0.5f, -0.3f, engine::audio::Pluck(1200));
    mix.Note(0.1, 0.2, engine::audio::Hz(76), 0.5f, 0.3f, engine::audio::Bell());
    mix.Noise(0.05, engine::audio::Hat(0.05f), 0.2f, 0, 7);
    return mix.Finish("jingle", 0.8f, 1.0f);
}

TEST(Synth, AFinishedScoreKnowsItsLengthBeforeItsSamplesAreMade) {
    auto clip = Jingle();
    EXPECT_FALSE(clip->IsRendered());
    EXPECT_EQ(clip->FrameCount(), 22050u);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
    EXPECT_EQ(clip->Channels(), 2);

    const auto samples = clip->Samples();
    EXPECT_TRUE(clip->IsRendered());
    ASSERT_EQ(samples.size(), 2u * 22050u);
    EXPECT_GT(clip->Peak(), 0.3f);
    EXPECT_LT(clip->Peak(), 0.99f) << "the limiter keeps peaks under full scale";
    EXPECT_EQ(clip->Samples().data(), samples.data()) << "made once";
}

TEST(Synth, TheSameScoreGivesTheSameSamples) {
    auto a = Jingle(), b = Jingle();
    ASSERT_EQ(a->Samples().size(), b->Samples().size());
    EXPECT_EQ(std::memcmp(a->Samples().data(), b->Samples().data(), a->Samples().size_bytes()), 0);
}

TEST(Synth, AFinishedScoreTakesNoMoreNotes) {
    testing_support::AssertGuard guard;
    Synth mix(0.2, false);
    mix.Finish("x", 1, 1);
    EXPECT_THROW(mix.Note(0, 0.1, 440, 1, 0, engine::audio::Tone{}), testing_support::AssertFailure);
    EXPECT_THROW(mix.Finish("x", 1, 1), testing_support::AssertFailure);
}

// A run without a sound card times its players on the clock: music it plays is never synthesised.
class SilentRun : public AudioWorld {
protected:
    void SetUp() override { MakeSystem(false); }
};

TEST_F(SilentRun, PlaysADeferredClipForItsLengthWithoutMakingIt) {
    auto clip = Jingle();
    AudioSource* source = MakeSource("music", clip);
    source->Play();
    StepSeconds(0.3);
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(0.3);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(clip->IsRendered());
}

}  // namespace
