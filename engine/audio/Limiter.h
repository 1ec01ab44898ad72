#pragma once
// The master bus's peak limiter: a gain that drops at once to keep every sample within the ceiling
// and recovers smoothly, the same for all channels of a frame so the stereo image stays put. An input
// gain in front gives the mix its headroom.
#include <cstdint>
#include <span>

namespace engine::audio {

class Limiter {
public:
    struct Settings {
        float ceiling = 0.84f;   // linear peak, about -1.5 dBFS
        float inputGain = 0.8f;  // the bus level in front of the limiter
        float release = 0.2f;    // seconds for the gain to recover most of the way
        int sampleRate = 44100;
    };

    explicit Limiter(Settings settings);
    // In place, interleaved `channels`.
    void Process(std::span<float> samples, int channels);
    float Gain() const { return gain_; }
    const Settings& Config() const { return settings_; }

private:
    Settings settings_;
    float gain_ = 1;
    float recover_ = 0;  // per-frame share of the way back to unity gain
};

}  // namespace engine::audio
