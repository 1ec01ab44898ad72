#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

Limiter::Limiter(Settings settings) : settings_(settings) {
    const float frames = std::max(1.0f, settings_.release * static_cast<float>(std::max(1, settings_.sampleRate)));
    recover_ = 1.0f - std::exp(-1.0f / frames);
}

void Limiter::Process(std::span<float> samples, int channels) {
    if (channels <= 0) return;
    const size_t step = static_cast<size_t>(channels);
    for (size_t i = 0; i + step <= samples.size(); i += step) {
        float peak = 0;
        for (size_t c = 0; c < step; ++c) {
            float& s = samples[i + c];
            s = std::isfinite(s) ? s * settings_.inputGain : 0.0f;
            peak = std::max(peak, std::fabs(s));
        }
        gain_ += (1.0f - gain_) * recover_;
        if (peak * gain_ > settings_.ceiling) gain_ = settings_.ceiling / peak;
        for (size_t c = 0; c < step; ++c)
            samples[i + c] = std::clamp(samples[i + c] * gain_, -settings_.ceiling, settings_.ceiling);
    }
}

}  // namespace engine::audio
