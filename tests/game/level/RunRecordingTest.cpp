// Run recordings: what is written reads back the same, and every kind of bad file is refused with
// a reason that says what is wrong.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/level/RunRecording.h"
#include "support/TempDir.h"

namespace game {
namespace {

// A minute of made-up driving: a steering sweep with full throttle, one reset, poses along a line.
RunRecording SampleRun() {
    RunRecording r;
    r.gameVersion = "1.2.3";
    r.level = 4;
    r.levelHash = 0x1234567890abcdefull;
    r.car = 2;
    r.tuningHash = 0xfedcba0987654321ull;
    for (int i = 0; i < 3000; ++i) {
        RunInput in;
        in.throttle = i < 200 ? 0.0f : 1.0f;
        in.steer = static_cast<float>((i / 7) % 60 - 30) / 31.0f;
        in.brake = i % 500 < 20 ? 0.5f : 0.0f;
        in.handbrake = i % 900 < 10 ? 1.0f : 0.0f;
        in.reset = i == 1500;
        r.inputs.push_back(in);
        if (i % RunRecording::kPoseEvery == 0)
            r.poses.push_back({{0.5f * i, 10.0f + 0.01f * (i % 100), 0.3f * i},
                               glm::normalize(engine::Quat(1, 0.001f * (i % 50), 0.2f, 0))});
    }
    r.outcome = RunRecording::Outcome::Complete;
    r.stars = 3;
    r.goStep = 200;
    r.runMillis = 56000;
    r.pathHash = 42;
    return r;
}

// Where each section starts in an encoded file: after the magic, then after each tag-length-payload-crc.
std::vector<std::size_t> SectionStarts(const std::string& bytes) {
    std::vector<std::size_t> starts;
    std::size_t at = 8;
    while (at + 8 <= bytes.size()) {
        starts.push_back(at);
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i)
            length |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 4 + i])) << (8 * i);
        at += 8 + length + 4;
    }
    return starts;
}

// Puts a valid check back on the section starting at `at` after its bytes were changed.
void Reseal(std::string& bytes, std::size_t at) {
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 4 + i])) << (8 * i);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data() + at), 8 + length);
    for (int i = 0; i < 4; ++i) bytes[at + 8 + length + i] = static_cast<char>((crc >> (8 * i)) & 0xff);
}

TEST(RunRecordingTest, WhatIsWrittenReadsBackTheSame) {
    const RunRecording r = SampleRun();
    const std::string bytes = r.Encode();
    std::string why;
    const auto back = RunRecording::Decode(bytes, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->gameVersion, r.gameVersion);
    EXPECT_EQ(back->level, r.level);
    EXPECT_EQ(back->levelHash, r.levelHash);
    EXPECT_EQ(back->car, r.car);
    EXPECT_EQ(back->tuningHash, r.tuningHash);
    EXPECT_EQ(back->stepRate, 50);
    EXPECT_EQ(back->inputs, r.inputs);  // exactly: a replay drives from them
    ASSERT_EQ(back->poses.size(), r.poses.size());
    for (std::size_t i = 0; i < r.poses.size(); ++i) {
        EXPECT_NEAR(glm::length(back->poses[i].position - r.poses[i].position), 0, 1e-3f) << i;
        EXPECT_NEAR(std::fabs(glm::dot(back->poses[i].rotation, r.poses[i].rotation)), 1, 1e-4f) << i;
    }
    EXPECT_EQ(back->outcome, r.outcome);
    EXPECT_EQ(back->stars, 3);
    EXPECT_EQ(back->goStep, 200);
    EXPECT_EQ(back->runMillis, 56000u);
    EXPECT_EQ(back->pathHash, 42u);
}

// Two minutes of driving as a player does it, and as the autopilot does (a new value every step).
TEST(RunRecordingTest, TwoMinutesOfDrivingTakeAFewKilobytes) {
    struct Case {
        const char* driver;
        std::function<RunInput(int)> input;
        std::size_t atMost;
    };
    const std::vector<Case> cases = {
        {"keys",
         [](int i) {
             RunInput in;
             in.throttle = i % 400 < 350 ? 1.0f : -1.0f;
             in.steer = i % 90 < 20 ? -1.0f : (i % 90 < 40 ? 1.0f : 0.0f);
             in.handbrake = i % 600 < 15 ? 1.0f : 0.0f;
             return in;
         },
         20000},
        {"autopilot",
         [](int i) {
             RunInput in;
             in.throttle = std::min(1.0f, 0.8f + 0.3f * std::sin(static_cast<float>(i) * 0.01f));
             in.steer = 0.6f * std::sin(static_cast<float>(i) * 0.013f);
             return in;
         },
         // Its controls change every step, each a float of its own: a few bytes a step.
         48000},
    };
    for (const Case& c : cases) {
        RunRecording r = SampleRun();
        r.inputs.clear();
        r.poses.clear();
        for (int i = 0; i < 6000; ++i) {
            r.inputs.push_back(c.input(i));
            const float t = static_cast<float>(i);
            if (i % RunRecording::kPoseEvery == 0)
                r.poses.push_back({{30 * std::sin(t * 0.002f), 10 + std::sin(t * 0.05f), 0.6f * t},
                                   glm::normalize(engine::Quat(1, 0, std::sin(t * 0.002f), 0))});
        }
        const std::string bytes = r.Encode();
        EXPECT_LT(bytes.size(), c.atMost) << c.driver;
        std::string why;
        const auto back = RunRecording::Decode(bytes, why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(back->inputs, r.inputs) << c.driver;
    }
}

TEST(RunRecordingTest, InputsAreKeptToTheBit) {
    RunRecording r = SampleRun();
    r.inputs = {{-0.0f, 0.0f, 0, 0, false},
                {0.0f, -0.0f, 0, 0, false},
                {0.1f, -0.3333333f, 1e-30f, 0.999999f, true},
                {-1.0f, 1.0f, 1.0f, 1.0f, false}};
    r.poses.resize(1);
    r.goStep = 0;
    std::string why;
    const auto back = RunRecording::Decode(r.Encode(), why);
    ASSERT_TRUE(back) << why;
    ASSERT_EQ(back->inputs.size(), 4u);
    EXPECT_TRUE(std::signbit(back->inputs[0].throttle));
    EXPECT_TRUE(std::signbit(back->inputs[1].steer));
    EXPECT_EQ(back->inputs, r.inputs);
}

TEST(RunRecordingTest, BadFilesAreRefusedWithTheirReason) {
    const std::string good = SampleRun().Encode();
    const std::string kNextVersion = "format version " + std::to_string(RunRecording::kFormatVersion + 1) +
                                     ", this game reads version " + std::to_string(RunRecording::kFormatVersion);
    const std::vector<std::size_t> starts = SectionStarts(good);
    ASSERT_EQ(starts.size(), 4u);
    struct Case {
        const char* name;
        std::function<std::string()> bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", [] { return std::string(); }, "empty"},
        {"not a recording", [] { return std::string("PNG\x89 not this"); }, "not a run recording"},
        {"magic only", [&] { return good.substr(0, 8); }, "truncated before the HEAD section"},
        {"half the magic", [&] { return good.substr(0, 4); }, "truncated before the HEAD section"},
        {"cut in HEAD", [&] { return good.substr(0, starts[0] + 12); }, "truncated in the HEAD section"},
        {"cut before INPT", [&] { return good.substr(0, starts[1]); }, "truncated before the INPT section"},
        {"cut in INPT", [&] { return good.substr(0, starts[1] + 20); }, "truncated in the INPT section"},
        {"cut before POSE", [&] { return good.substr(0, starts[2]); }, "truncated before the POSE section"},
        {"cut in POSE", [&] { return good.substr(0, starts[2] + 30); }, "truncated in the POSE section"},
        {"cut before RSLT", [&] { return good.substr(0, starts[3]); }, "truncated before the RSLT section"},
        {"cut in RSLT", [&] { return good.substr(0, good.size() - 1); }, "truncated in the RSLT section"},
        {"a flipped bit in INPT",
         [&] {
             std::string b = good;
             b[starts[1] + 20] ^= 0x10;
             return b;
         },
         "damaged: the INPT section fails its check"},
        {"a flipped bit in POSE",
         [&] {
             std::string b = good;
             b[starts[3] - 6] ^= 0x01;
             return b;
         },
         "damaged: the POSE section fails its check"},
        {"sections swapped",
         [&] {
             return good.substr(0, starts[1]) + good.substr(starts[2], starts[3] - starts[2]) +
                    good.substr(starts[1], starts[2] - starts[1]) + good.substr(starts[3]);
         },
         "damaged: no INPT section where it belongs"},
        {"version + 1",
         [&] {
             std::string b = good;
             b[starts[0] + 8] = static_cast<char>(RunRecording::kFormatVersion + 1);
             Reseal(b, starts[0]);
             return b;
         },
         kNextVersion.c_str()},
        {"inputs that do not unpack, with a valid check",
         [&] {
             std::string b = good;
             b[starts[1] + 8 + 8 + 2] ^= 0x55;  // inside the zlib stream
             Reseal(b, starts[1]);
             return b;
         },
         "damaged: the INPT section's inputs do not decode"},
        {"bytes after the end", [&] { return good + "x"; }, "damaged: bytes after the RSLT section"},
        {"larger than any run", [&] { return good + std::string(RunRecording::kMaxFileBytes, '\0'); }, "too large"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(RunRecording::Decode(c.bytes(), why)) << c.name;
        EXPECT_EQ(why.rfind(c.reason, 0), 0u) << c.name << ": " << why;
    }
}

TEST(RunRecordingTest, AHugeFileIsRefusedBeforeItIsRead) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "huge.ghost";
    std::ofstream(file) << SampleRun().Encode();
    std::filesystem::resize_file(file, 100u << 20);  // sparse: no 100 MB written
    std::string why;
    EXPECT_FALSE(RunRecording::Read(file, why));
    EXPECT_EQ(why, "too large (104857600 bytes, at most 4194304)");
    EXPECT_FALSE(RunRecording::Read(dir.Path() / "missing.ghost", why));
    EXPECT_FALSE(why.empty());
}

TEST(RunRecordingTest, TheGhostPoseIsInterpolatedFromGo) {
    RunRecording r;
    r.goStep = 10;  // "GO" at the third pose
    for (int k = 0; k < 5; ++k) r.poses.push_back({{0, 0, 10.0f * k}, engine::Quat(1, 0, 0, 0)});
    struct Case {
        double seconds;
        float z;
    };
    for (const Case c : {Case{0, 20}, Case{0.05, 25}, Case{0.1, 30}, Case{0.3, 40}, Case{5, 40}, Case{-1, 20}}) {
        const auto pose = r.PoseAfterGo(c.seconds);
        ASSERT_TRUE(pose);
        EXPECT_FLOAT_EQ(pose->position.z, c.z) << c.seconds;
    }
    r.goStep = -1;
    EXPECT_FALSE(r.PoseAfterGo(0));
}

}  // namespace
}  // namespace game
