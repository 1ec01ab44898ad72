#pragma once
// One run of a level as a file (".ghost"): the car's controls at every physics step, its pose every
// few steps, and how the run ended. A replay drives the same level with the same car from the
// inputs alone; the poses serve the ghost car, and the path hash proves that a replay drove the same
// way to the bit.
//
// The file: the magic "SKYGHOST", then four sections in this order, each a four-letter tag, a
// little-endian 32-bit length, the payload and a CRC-32 of tag, length and payload:
//   HEAD  format version (u16), game version (u8 length + text), level (u16, 0 the test track), the
//         level's content hash (u64), car index (u8), the car's tuning hash (u64), steps a second (u16)
//   INPT  steps (u32), packed size (u32), then zlib of the run-length coded inputs, column by column:
//         the number of runs and each run's length (varints), then for each of the four controls every
//         run's float bits as a varint of their XOR with the run before's, then every run's reset (u8)
//   POSE  steps between poses (u16), poses (u32), packed size (u32), then zlib of the poses: position
//         in millimetres and rotation in 1/32767, each as the change from the pose before
//   RSLT  outcome (u8: 0 running, 1 complete, 2 fail), stars (u8), the step at "GO" (i32, -1 none),
//         run time from "GO" in milliseconds (u32), path hash (u64)
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/vehicle/CarInput.h"
#include "engine/vehicle/CarTuning.h"

namespace game {

// One physics step of the car's controls, as the car used them (to the bit: a replay needs them so).
struct RunInput {
    float throttle = 0, steer = 0;                 // -1..1
    float brake = 0, handbrake = 0;                // 0..1
    bool reset = false;                            // the car was put back on the start before this step
    bool operator==(const RunInput& other) const;  // bit for bit

    static RunInput From(const engine::vehicle::CarInput& input, bool reset = false);
    engine::vehicle::CarInput ToCarInput() const;
};

struct RunPose {
    engine::Vec3 position{0};
    engine::Quat rotation{1, 0, 0, 0};
};

struct RunRecording {
    static constexpr int kFormatVersion = 2;
    static constexpr int kPoseEvery = 5;                                 // physics steps between poses
    static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;   // an hour's run takes well under 1 MB
    static constexpr std::size_t kMaxSteps = std::size_t{50} * 60 * 60;  // an hour of physics steps
    static constexpr const char* kExtension = ".ghost";

    enum class Outcome { Running = 0, Complete = 1, Fail = 2 };

    std::string gameVersion;
    int level = 0;  // 1-based; 0 is the test track
    uint64_t levelHash = 0;
    int car = 0;
    uint64_t tuningHash = 0;
    int stepRate = 50;
    std::vector<RunInput> inputs;  // step i at i, from the car's first physics step
    std::vector<RunPose> poses;    // the car at the start of step k * kPoseEvery, at k

    Outcome outcome = Outcome::Running;
    int stars = 0;
    int goStep = -1;  // the first step after "GO"
    uint32_t runMillis = 0;
    uint64_t pathHash = 0;

    const char* OutcomeName() const;
    static std::optional<Outcome> OutcomeFromName(std::string_view name);

    std::string Encode() const;
    // The recording in `bytes`, or nullopt with the reason (a few words) in `why`.
    static std::optional<RunRecording> Decode(std::string_view bytes, std::string& why);
    // Reads `file` (a regular file of at most kMaxFileBytes), or nullopt with the reason in `why`.
    static std::optional<RunRecording> Read(const std::filesystem::path& file, std::string& why);
    // Written whole (a temporary file, synced, renamed over the target); false with the reason.
    bool Write(const std::filesystem::path& file, std::string& why) const;

    // The pose `seconds` after "GO", between the two poses around it; nullopt before the recording
    // knows "GO" or with no poses. Past the last pose it stays there.
    std::optional<RunPose> PoseAfterGo(double seconds) const;
};

// 64-bit FNV-1a, for content hashes and the path hash.
uint64_t HashBytes(std::string_view bytes, uint64_t hash = 1469598103934665603ull);
// A hash of every value of a car's tuning: a recording made with other tuning drives differently.
uint64_t TuningHash(const engine::vehicle::CarTuning& tuning);

}  // namespace game
