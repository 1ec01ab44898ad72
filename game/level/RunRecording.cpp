#include "game/level/RunRecording.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "engine/core/RegularFile.h"
#include "engine/core/Time.h"
#include "engine/net/WholeFile.h"

namespace game {

namespace {

constexpr std::string_view kMagic = "SKYGHOST";
constexpr float kMillimetres = 1000.0f;
constexpr float kRotationSteps = 32767.0f;

// Little-endian writer.
class Out {
public:
    void U8(unsigned v) { bytes.push_back(static_cast<char>(v & 0xff)); }
    void U16(unsigned v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(v >> (8 * i));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(static_cast<unsigned>(v >> (8 * i)));
    }
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<unsigned>(v) | 0x80);
            v >>= 7;
        }
        U8(static_cast<unsigned>(v));
    }
    void Signed(int64_t v) { Varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
    void Text(std::string_view s) {
        U8(static_cast<unsigned>(s.size()));
        bytes.append(s.substr(0, 255));
    }
    std::string bytes;
};

// Little-endian reader: every read past the end leaves it failed, and the caller checks once.
class In {
public:
    explicit In(std::string_view b) : bytes_(b) {}
    bool ok() const { return ok_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }
    std::size_t Left() const { return bytes_.size() - pos_; }
    unsigned U8() {
        if (pos_ >= bytes_.size()) {
            ok_ = false;
            return 0;
        }
        return static_cast<unsigned char>(bytes_[pos_++]);
    }
    unsigned U16() { return U8() | (U8() << 8); }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(U8()) << (8 * i);
        return v;
    }
    uint64_t U64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(U8()) << (8 * i);
        return v;
    }
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const unsigned b = U8();
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        ok_ = false;
        return 0;
    }
    int64_t Signed() {
        const uint64_t z = Varint();
        return static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
    }
    std::string_view Take(std::size_t n) {
        if (n > Left()) {
            ok_ = false;
            pos_ = bytes_.size();
            return {};
        }
        const std::string_view s = bytes_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    std::string Text() { return std::string(Take(U8())); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

uint32_t Crc(std::string_view bytes) {
    return static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

void Section(std::string& file, const char* tag, const std::string& payload) {
    Out head;
    head.bytes.append(tag, 4);
    head.U32(static_cast<uint32_t>(payload.size()));
    std::string whole = head.bytes + payload;
    Out crc;
    crc.U32(Crc(whole));
    file += whole + crc.bytes;
}

std::string Pack(const std::string& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION);
    packed.resize(size);
    return packed;
}

// The packed bytes unpacked to exactly `rawSize` bytes, or nullopt.
std::optional<std::string> Unpack(std::string_view packed, std::size_t rawSize) {
    std::string raw(rawSize, '\0');
    uLongf size = static_cast<uLongf>(rawSize);
    uLong sourceSize = static_cast<uLong>(packed.size());
    const int result = uncompress2(reinterpret_cast<Bytef*>(raw.data()), &size,
                                   reinterpret_cast<const Bytef*>(packed.data()), &sourceSize);
    if (result != Z_OK || size != rawSize || sourceSize != packed.size()) return std::nullopt;
    return raw;
}

uint32_t Bits(float v) {
    uint32_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}
float FromBits(uint32_t b) {
    float v = 0;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// The runs column by column (lengths, then each control, then the reset flags): zlib packs a column
// of like values much better than the values interleaved.
std::string EncodeInputs(const std::vector<RunInput>& inputs) {
    std::vector<const RunInput*> runs;
    std::vector<uint64_t> lengths;
    for (std::size_t i = 0; i < inputs.size();) {
        std::size_t run = 1;
        while (i + run < inputs.size() && inputs[i + run] == inputs[i]) ++run;
        runs.push_back(&inputs[i]);
        lengths.push_back(run);
        i += run;
    }
    Out out;
    out.Varint(runs.size());
    for (const uint64_t length : lengths) out.Varint(length);
    // A control that changes a little keeps its sign and exponent: the XOR with the run before is small.
    for (float RunInput::*control : {&RunInput::throttle, &RunInput::steer, &RunInput::brake, &RunInput::handbrake}) {
        float last = 0;
        for (const RunInput* r : runs) {
            out.Varint(Bits(r->*control) ^ Bits(last));
            last = r->*control;
        }
    }
    for (const RunInput* r : runs) out.U8(r->reset ? 1 : 0);
    return out.bytes;
}

bool DecodeInputs(std::string_view raw, std::size_t steps, std::vector<RunInput>& inputs) {
    In in(raw);
    const uint64_t count = in.Varint();
    if (!in.ok() || count > steps) return false;
    std::vector<uint64_t> lengths(count);
    uint64_t total = 0;
    for (uint64_t& length : lengths) {
        length = in.Varint();
        if (!in.ok() || length == 0 || length > steps - total) return false;
        total += length;
    }
    if (total != steps) return false;
    std::vector<RunInput> runs(count);
    // The controls the car takes: anything else is not a recording of a drive.
    const auto within = [](float v, float low) { return v >= low && v <= 1.0f; };
    for (float RunInput::*control : {&RunInput::throttle, &RunInput::steer, &RunInput::brake, &RunInput::handbrake}) {
        const float low = control == &RunInput::throttle || control == &RunInput::steer ? -1.0f : 0.0f;
        float last = 0;
        for (RunInput& r : runs) {
            const uint64_t x = in.Varint();
            r.*control = FromBits(Bits(last) ^ static_cast<uint32_t>(x & 0xffffffffu));
            if (!in.ok() || x > 0xffffffffu || !within(r.*control, low)) return false;
            last = r.*control;
        }
    }
    for (RunInput& r : runs) {
        const unsigned reset = in.U8();
        if (!in.ok() || reset > 1) return false;
        r.reset = reset == 1;
    }
    if (!in.AtEnd()) return false;
    inputs.reserve(steps);
    for (uint64_t i = 0; i < count; ++i) inputs.insert(inputs.end(), lengths[i], runs[i]);
    return true;
}

std::string EncodePoses(const std::vector<RunPose>& poses) {
    Out out;
    int64_t last[7] = {0, 0, 0, 0, 0, 0, 0};
    for (const RunPose& p : poses) {
        // One sign of the quaternion, so the changes stay small.
        const engine::Quat q = p.rotation.w < 0 ? -p.rotation : p.rotation;
        const float values[7] = {p.position.x * kMillimetres, p.position.y * kMillimetres, p.position.z * kMillimetres,
                                 q.w * kRotationSteps,        q.x * kRotationSteps,        q.y * kRotationSteps,
                                 q.z * kRotationSteps};
        for (int i = 0; i < 7; ++i) {
            const int64_t v = std::llround(std::clamp(values[i], -1e9f, 1e9f));
            out.Signed(v - last[i]);
            last[i] = v;
        }
    }
    return out.bytes;
}

bool DecodePoses(std::string_view raw, std::size_t count, std::vector<RunPose>& poses) {
    In in(raw);
    int64_t last[7] = {0, 0, 0, 0, 0, 0, 0};
    poses.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        for (int64_t& v : last) v += in.Signed();
        if (!in.ok()) return false;
        for (int i = 0; i < 7; ++i)
            if (std::llabs(last[i]) > 1000000000LL) return false;
        RunPose p;
        p.position = {static_cast<float>(last[0]) / kMillimetres, static_cast<float>(last[1]) / kMillimetres,
                      static_cast<float>(last[2]) / kMillimetres};
        engine::Quat q(static_cast<float>(last[3]) / kRotationSteps, static_cast<float>(last[4]) / kRotationSteps,
                       static_cast<float>(last[5]) / kRotationSteps, static_cast<float>(last[6]) / kRotationSteps);
        const float length = glm::length(q);
        if (length < 0.5f) return false;
        p.rotation = q / length;
        poses.push_back(p);
    }
    return in.AtEnd();
}

// The next section's payload, after its tag, length and check have been read and checked.
std::optional<std::string_view> ReadSection(In& file, const char* tag, std::string& why) {
    const std::string name = std::string(tag) + " section";
    if (file.Left() < 8) {
        why = "truncated before the " + name;
        return std::nullopt;
    }
    const std::string_view head = file.Take(8);
    if (head.substr(0, 4) != tag) {
        why = "damaged: no " + name + " where it belongs";
        return std::nullopt;
    }
    In length(head.substr(4));
    const uint32_t size = length.U32();
    if (size + 4u > file.Left()) {
        why = "truncated in the " + name;
        return std::nullopt;
    }
    const std::string_view payload = file.Take(size);
    In crc(file.Take(4));
    if (crc.U32() != Crc(std::string(head) + std::string(payload))) {
        why = "damaged: the " + name + " fails its check";
        return std::nullopt;
    }
    return payload;
}

}  // namespace

uint64_t HashBytes(std::string_view bytes, uint64_t hash) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

uint64_t TuningHash(const engine::vehicle::CarTuning& tuning) {
    // Floats, vectors of floats and an enum: no padding, so the bytes are the values.
    static_assert(std::is_trivially_copyable_v<engine::vehicle::CarTuning>);
    static_assert(sizeof(engine::vehicle::CarTuning) % 4 == 0);
    char bytes[sizeof tuning];
    std::memcpy(bytes, &tuning, sizeof tuning);
    return HashBytes(std::string_view(bytes, sizeof bytes));
}

bool RunInput::operator==(const RunInput& o) const {
    return Bits(throttle) == Bits(o.throttle) && Bits(steer) == Bits(o.steer) && Bits(brake) == Bits(o.brake) &&
           Bits(handbrake) == Bits(o.handbrake) && reset == o.reset;
}

RunInput RunInput::From(const engine::vehicle::CarInput& input, bool reset) {
    return {input.throttle, input.steer, input.brake, input.handbrake, reset};
}

engine::vehicle::CarInput RunInput::ToCarInput() const { return {throttle, steer, brake, handbrake}; }

const char* RunRecording::OutcomeName() const {
    switch (outcome) {
        case Outcome::Complete: return "complete";
        case Outcome::Fail: return "fail";
        default: return "running";
    }
}

std::optional<RunRecording::Outcome> RunRecording::OutcomeFromName(std::string_view name) {
    if (name == "complete") return Outcome::Complete;
    if (name == "fail") return Outcome::Fail;
    if (name == "running") return Outcome::Running;
    return std::nullopt;
}

std::string RunRecording::Encode() const {
    std::string file(kMagic);
    Out head;
    head.U16(kFormatVersion);
    head.Text(gameVersion);
    head.U16(static_cast<unsigned>(level));
    head.U64(levelHash);
    head.U8(static_cast<unsigned>(car));
    head.U64(tuningHash);
    head.U16(static_cast<unsigned>(stepRate));
    Section(file, "HEAD", head.bytes);

    const std::string inputRaw = EncodeInputs(inputs);
    Out input;
    input.U32(static_cast<uint32_t>(inputs.size()));
    input.U32(static_cast<uint32_t>(inputRaw.size()));
    input.bytes += Pack(inputRaw);
    Section(file, "INPT", input.bytes);

    const std::string poseRaw = EncodePoses(poses);
    Out pose;
    pose.U16(kPoseEvery);
    pose.U32(static_cast<uint32_t>(poses.size()));
    pose.U32(static_cast<uint32_t>(poseRaw.size()));
    pose.bytes += Pack(poseRaw);
    Section(file, "POSE", pose.bytes);

    Out result;
    result.U8(static_cast<unsigned>(outcome));
    result.U8(static_cast<unsigned>(std::clamp(stars, 0, 255)));
    result.U32(static_cast<uint32_t>(goStep));
    result.U32(runMillis);
    result.U64(pathHash);
    Section(file, "RSLT", result.bytes);
    return file;
}

std::optional<RunRecording> RunRecording::Decode(std::string_view bytes, std::string& why) {
    if (bytes.empty()) {
        why = "empty";
        return std::nullopt;
    }
    if (bytes.size() > kMaxFileBytes) {
        why = "too large (" + std::to_string(bytes.size()) + " bytes, at most " + std::to_string(kMaxFileBytes) + ")";
        return std::nullopt;
    }
    In file(bytes);
    if (file.Take(kMagic.size()) != kMagic) {
        why = bytes.size() < kMagic.size() && kMagic.starts_with(bytes) ? "truncated before the HEAD section"
                                                                        : "not a run recording";
        return std::nullopt;
    }
    RunRecording r;

    const auto head = ReadSection(file, "HEAD", why);
    if (!head) return std::nullopt;
    In h(*head);
    const unsigned version = h.U16();
    if (h.ok() && version != kFormatVersion) {
        why =
            "format version " + std::to_string(version) + ", this game reads version " + std::to_string(kFormatVersion);
        return std::nullopt;
    }
    r.gameVersion = h.Text();
    r.level = static_cast<int>(h.U16());
    r.levelHash = h.U64();
    r.car = static_cast<int>(h.U8());
    r.tuningHash = h.U64();
    r.stepRate = static_cast<int>(h.U16());
    if (!h.ok() || !h.AtEnd()) {
        why = "damaged: the HEAD section is malformed";
        return std::nullopt;
    }
    if (r.stepRate != static_cast<int>(std::lround(1.0f / engine::Time::kFixedDeltaTime))) {
        why = "recorded at " + std::to_string(r.stepRate) + " steps a second, this game steps at " +
              std::to_string(std::lround(1.0f / engine::Time::kFixedDeltaTime));
        return std::nullopt;
    }

    const auto input = ReadSection(file, "INPT", why);
    if (!input) return std::nullopt;
    In i(*input);
    const uint32_t steps = i.U32(), inputRawSize = i.U32();
    if (!i.ok() || steps > kMaxSteps || inputRawSize > steps * 32u + 16u) {
        why = "damaged: the INPT section is malformed";
        return std::nullopt;
    }
    const auto inputRaw = Unpack(i.Take(i.Left()), inputRawSize);
    if (!inputRaw || !DecodeInputs(*inputRaw, steps, r.inputs)) {
        why = "damaged: the INPT section's inputs do not decode";
        return std::nullopt;
    }

    const auto pose = ReadSection(file, "POSE", why);
    if (!pose) return std::nullopt;
    In p(*pose);
    const unsigned every = p.U16();
    const uint32_t count = p.U32(), poseRawSize = p.U32();
    if (!p.ok() || every != kPoseEvery || count > steps / kPoseEvery + 1 || poseRawSize > count * 70u + 16u) {
        why = "damaged: the POSE section is malformed";
        return std::nullopt;
    }
    const auto poseRaw = Unpack(p.Take(p.Left()), poseRawSize);
    if (!poseRaw || !DecodePoses(*poseRaw, count, r.poses)) {
        why = "damaged: the POSE section's poses do not decode";
        return std::nullopt;
    }

    const auto result = ReadSection(file, "RSLT", why);
    if (!result) return std::nullopt;
    In s(*result);
    const unsigned outcome = s.U8();
    r.stars = static_cast<int>(s.U8());
    r.goStep = static_cast<int32_t>(s.U32());
    r.runMillis = s.U32();
    r.pathHash = s.U64();
    if (!s.ok() || !s.AtEnd() || outcome > 2 || r.goStep < -1 || r.goStep > static_cast<int64_t>(steps)) {
        why = "damaged: the RSLT section is malformed";
        return std::nullopt;
    }
    r.outcome = static_cast<Outcome>(outcome);
    if (!file.AtEnd()) {
        why = "damaged: bytes after the RSLT section";
        return std::nullopt;
    }
    return r;
}

std::optional<RunRecording> RunRecording::Read(const std::filesystem::path& file, std::string& why) {
    // The size first: a huge file is refused without reading it.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > kMaxFileBytes) {
        why = "too large (" + std::to_string(size) + " bytes, at most " + std::to_string(kMaxFileBytes) + ")";
        return std::nullopt;
    }
    std::string bytes;
    if (!engine::ReadRegularFile(file, bytes, &why, kMaxFileBytes)) return std::nullopt;
    return Decode(bytes, why);
}

bool RunRecording::Write(const std::filesystem::path& file, std::string& why) const {
    return engine::net::WriteWholeFile(file, Encode(), &why);
}

std::optional<RunPose> RunRecording::PoseAfterGo(double seconds) const {
    if (goStep < 0 || poses.empty()) return std::nullopt;
    const double step = goStep + std::max(0.0, seconds) * stepRate;
    const double at = step / kPoseEvery;
    const std::size_t last = poses.size() - 1;
    if (at >= static_cast<double>(last)) return poses[last];
    const auto k = static_cast<std::size_t>(at);
    const float t = static_cast<float>(at - static_cast<double>(k));
    RunPose p;
    p.position = glm::mix(poses[k].position, poses[k + 1].position, t);
    p.rotation = glm::slerp(poses[k].rotation, poses[k + 1].rotation, t);
    return p;
}

}  // namespace game
