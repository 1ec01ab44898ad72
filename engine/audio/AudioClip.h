#pragma once
// A sound held in memory: interleaved 32-bit float PCM in [-1, 1], shared by pointer between the players
// that use it. Clips are immutable once made; the copy in the mixer's format is built on first play.
// A clip can also be made from a source that yields its samples on first use (synthesised music): its
// length is known at once, so silent players time it without the samples ever being made.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine::audio {

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    // `samples` interleaved, `channels` 1 (mono) or 2 (stereo); a partial last frame is dropped.
    AudioClip(std::string name, std::vector<float> samples, int channels = 2, int sampleRate = kDefaultSampleRate);
    // `source` runs once, on the first read of the samples or the first play; its result is cut or
    // padded with silence to `frames`.
    using SampleSource = std::function<std::vector<float>()>;
    AudioClip(std::string name, size_t frames, int channels, int sampleRate, SampleSource source);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // A WAV file of any format SDL reads; null (and one log line) when it cannot be read.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    size_t FrameCount() const { return frames_; }
    double Length() const { return static_cast<double>(FrameCount()) / sampleRate_; }
    std::span<const float> Samples() const;
    float Peak() const;
    // False while a deferred clip's samples are still to be made.
    bool IsRendered() const { return !source_; }

private:
    friend class AudioSystem;

    // The clip converted to the open device's format, made on first play and kept with the clip.
    struct MixerCopy {
        int frequency = 0;
        uint16_t format = 0;
        int channels = 0;
        uint64_t deviceGeneration = 0;
        std::vector<uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(int frequency, uint16_t format, int channels, uint64_t deviceGeneration) const;
    void FreeChunk() const;

    std::string name_;
    mutable std::vector<float> samples_;
    mutable SampleSource source_;
    size_t frames_ = 0;
    int channels_;
    int sampleRate_;
    mutable MixerCopy mixer_;
};

}  // namespace engine::audio
