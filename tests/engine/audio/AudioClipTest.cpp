/*
 * Checks how AudioClip turns interleaved samples into frames, length and peak, and how it reads
 * WAV files. The shape tests build clips in memory, while the file tests write into a directory
 * that the fixture creates before each test and deletes after it. WriteWav sets every header field
 * itself, so the loaded name, format and sample values can be compared with known input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "support/WorldFixture.h"

namespace {

using engine::audio::AudioClip;

struct LengthCase {
    size_t samples;
    int channels;
    int rate;
    size_t frames;
    double seconds;
};
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.samples << " samples, " << c.channels << " ch, " << c.rate << " Hz";
}
class ClipLengthTest : public ::testing::TestWithParam<LengthCase> {};

// Eleven stereo samples make 11 / 2 = 5 frames; the last check shows that the odd sample is
// removed from the data too, leaving 10.
TEST_P(ClipLengthTest, FramesAndSeconds) {
    const LengthCase c = GetParam();
    AudioClip clip("c", std::vector<float>(c.samples, 0.5f), c.channels, c.rate);
    EXPECT_EQ(clip.FrameCount(), c.frames);
    EXPECT_DOUBLE_EQ(clip.Length(), c.seconds);
    EXPECT_EQ(clip.Samples().size(), c.frames * static_cast<size_t>(c.channels));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClipLengthTest,
                         ::testing::Values(LengthCase{44100, 1, 44100, 44100, 1.0},
                                           LengthCase{44100, 2, 44100, 22050, 0.5},
                                           LengthCase{11, 2, 44100, 5, 5.0 / 44100},  // partial frame dropped
                                           LengthCase{22050, 1, 22050, 22050, 1.0}, LengthCase{0, 2, 44100, 0, 0.0}));

TEST(AudioClip, PeakIsTheLargestMagnitude) {
    AudioClip clip("c", {0.1f, -0.7f, 0.3f, 0.2f}, 2);
    EXPECT_FLOAT_EQ(clip.Peak(), 0.7f);
}

// Writes a 16-bit PCM WAV by hand, so the loader is checked against bytes we know.
void WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, int channels, int rate) {
    std::ofstream out(file, std::ios::binary);
    // Writes the bytes in the machine's own order, which matches the format's little-endian fields
    // on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 more header bytes, then the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    // Bytes per second: 22050 Hz in stereo gives 22050 * 2 * 2 = 88200.
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

class WavTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("skyway-audio-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(WavTest, LoadsPcmAsFloats) {
    std::vector<int16_t> pcm;
    // Different levels on the two sides show that the interleaved order is kept. Full scale is
    // 32768, so 16384 reads as 0.5 and -8192 as -0.25; 2205 frames at 22050 Hz last 0.1 s.
    for (int i = 0; i < 2205; ++i) {
        pcm.push_back(16384);  // left +0.5
        pcm.push_back(-8192);  // right -0.25
    }
    WriteWav(dir / "engine.wav", pcm, 2, 22050);
    auto clip = AudioClip::LoadWav(dir / "engine.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "engine");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->FrameCount(), 2205u);
    EXPECT_NEAR(clip->Length(), 0.1, 1e-9);
    EXPECT_NEAR(clip->Samples()[0], 0.5f, 1e-4);
    EXPECT_NEAR(clip->Samples()[1], -0.25f, 1e-4);
}

TEST_F(WavTest, BadFilesGiveNullAndOneLine) {
    {
        // The inner block closes the stream, so the bytes are on disk before the loader opens the
        // file.
        std::ofstream junk(dir / "junk.wav", std::ios::binary);
        junk << "this is not a sound";
    }
    for (const char* name : {"missing.wav", "junk.wav"}) {
        // A fresh capture for each file, so one file's warning cannot make up for another's
        // silence.
        testing_support::LogCapture log;
        EXPECT_EQ(AudioClip::LoadWav(dir / name), nullptr) << name;
        EXPECT_EQ(log.CountAtLeast(spdlog::level::warn), 1u) << name;
    }
}

}  // namespace
