/*
 * Holds a sound's samples and makes the copies that playback needs. Samples come ready-made, from
 * a WAV file, or from a deferred source that Samples() runs on first need. ChunkFor() then
 * converts them to the device's format and keeps the result in mixer_ until the key changes or the
 * clip dies. Both steps fill mutable members from const methods without a lock, so calls on one
 * clip must not overlap.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {

// Runs SDL's converter over `input`; empty when SDL cannot build the conversion.
std::vector<uint8_t> Convert(const uint8_t* input, size_t bytes, SDL_AudioFormat fromFormat, int fromChannels,
                             int fromRate, SDL_AudioFormat toFormat, int toChannels, int toRate) {
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, fromFormat, static_cast<Uint8>(fromChannels), fromRate, toFormat,
                                        static_cast<Uint8>(toChannels), toRate);
    if (built < 0) return {};
    // SDL converts in place, so the buffer must hold the largest stage, len_mult times the input:
    // 100 bytes of 16-bit mono turned into float stereo need at least 400.
    std::vector<uint8_t> buffer(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    if (bytes > 0) std::memcpy(buffer.data(), input, bytes);
    if (built == 0) {
        buffer.resize(bytes);
        return buffer;
    }
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) return {};
    buffer.resize(static_cast<size_t>(cvt.len_cvt));
    return buffer;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {
    SKY_ASSERT(channels_ == 1 || channels_ == 2, "an audio clip is mono or stereo");
    SKY_ASSERT(sampleRate_ > 0, "an audio clip needs a positive sample rate");
    // Five stereo samples become four, giving two whole frames.
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
    frames_ = samples_.size() / static_cast<size_t>(channels_);
}

AudioClip::AudioClip(std::string name, size_t frames, int channels, int sampleRate, SampleSource source)
    : name_(std::move(name)),
      source_(std::move(source)),
      frames_(frames),
      channels_(channels),
      sampleRate_(sampleRate) {
    SKY_ASSERT(channels_ == 1 || channels_ == 2, "an audio clip is mono or stereo");
    SKY_ASSERT(sampleRate_ > 0, "an audio clip needs a positive sample rate");
    SKY_ASSERT(source_ != nullptr, "a deferred audio clip needs a source");
}

std::span<const float> AudioClip::Samples() const {
    if (source_) {
        // The source is moved out and cleared before it runs, so it cannot run twice, and whatever
        // it captured is released when this block ends.
        SampleSource source = std::move(source_);
        source_ = nullptr;
        samples_ = source();
        // Length() was promised from frames_ before any sample existed, so the data is made to fit
        // it.
        samples_.resize(frames_ * static_cast<size_t>(channels_), 0.0f);
    }
    return samples_;
}

AudioClip::~AudioClip() { FreeChunk(); }

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : Samples()) peak = std::max(peak, std::fabs(s));
    return peak;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file) {
    SDL_AudioSpec wavFormat;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wavFormat, &data, &length)) {
        log::Get("Audio").warn("cannot read sound file {}: {}", file.string(), SDL_GetError());
        return nullptr;
    }
    // Mono stays mono; a file with six channels is mixed down to two. The file's rate is kept,
    // since ChunkFor() resamples later.
    const int channels = std::clamp<int>(wavFormat.channels, 1, 2);
    std::vector<uint8_t> floats = Convert(data, length, wavFormat.format, wavFormat.channels, wavFormat.freq,
                                          AUDIO_F32SYS, channels, wavFormat.freq);
    SDL_FreeWAV(data);
    // A file with no audio data also converts to nothing, so only lost input counts as a failure.
    if (floats.empty() && length > 0) {
        log::Get("Audio").warn("cannot convert sound file {}: {}", file.string(), SDL_GetError());
        return nullptr;
    }
    std::vector<float> samples(floats.size() / sizeof(float));
    std::memcpy(samples.data(), floats.data(), samples.size() * sizeof(float));
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
    return std::make_shared<AudioClip>(file.stem().string(), std::move(samples), channels, wavFormat.freq);
}

Mix_Chunk* AudioClip::ChunkFor(int frequency, uint16_t format, int channels, uint64_t deviceGeneration) const {
    MixerCopy& m = mixer_;
    // The generation is part of the key, so a chunk made for an earlier opening of the device is
    // rebuilt even if the format is the same.
    if (m.chunk && m.frequency == frequency && m.format == format && m.channels == channels &&
        m.deviceGeneration == deviceGeneration)
        return m.chunk;
    FreeChunk();
    // Samples() must come before samples_.size() below, as it fills samples_ for a deferred clip.
    const auto* input = reinterpret_cast<const uint8_t*>(Samples().data());
    m.bytes = Convert(input, samples_.size() * sizeof(float), AUDIO_F32SYS, channels_, sampleRate_, format, channels,
                      frequency);
    if (m.bytes.empty()) {
        log::Get("Audio").warn("cannot convert clip '{}' to the device format: {}", name_, SDL_GetError());
        return nullptr;
    }
    // The chunk points into `bytes`, which the clip keeps until it frees the chunk.
    m.chunk = Mix_QuickLoad_RAW(m.bytes.data(), static_cast<Uint32>(m.bytes.size()));
    if (!m.chunk) {
        log::Get("Audio").warn("cannot make a mixer chunk of clip '{}': {}", name_, Mix_GetError());
        m.bytes.clear();
        return nullptr;
    }
    // The key is stored only on success, so a failed conversion is tried again on the next call.
    m.frequency = frequency;
    m.format = format;
    m.channels = channels;
    m.deviceGeneration = deviceGeneration;
    return m.chunk;
}

void AudioClip::FreeChunk() const {
    // Mix_FreeChunk also halts any channel still playing it, so the audio thread never reads freed bytes.
    if (mixer_.chunk) Mix_FreeChunk(mixer_.chunk);
    // Dropping the bytes comes after freeing the chunk that points into them.
    mixer_ = MixerCopy{};
}

}  // namespace engine::audio
