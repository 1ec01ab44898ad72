#include "game/level/DrivingSound.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The share of the way a one-pole filter moves in one sample towards its input.
float Coefficient(float cutoffHz, int sampleRate) {
    return 1.0f - std::exp(-static_cast<float>(kTwoPi) * cutoffHz / static_cast<float>(sampleRate));
}

// The share of the way a value glides in one sample with time constant `seconds`.
float Glide(float seconds, int sampleRate) {
    return 1.0f - std::exp(-1.0f / (seconds * static_cast<float>(sampleRate)));
}

}  // namespace

void DrivingSound::Set(const DrivingState& s) {
    rpm_.store(s.rpm, std::memory_order_relaxed);
    load_.store(std::clamp(s.load, 0.0f, 1.0f), std::memory_order_relaxed);
    slip_.store(std::clamp(s.slip, 0.0f, 1.0f), std::memory_order_relaxed);
    speed_.store(std::max(0.0f, s.speedKmh), std::memory_order_relaxed);
    level_.store(std::clamp(s.level, 0.0f, 1.0f), std::memory_order_relaxed);
    road_.store(s.grounded ? 1.0f : 0.0f, std::memory_order_relaxed);
}

float DrivingSound::Noise() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / 8388608.0f - 1.0f;
}

void DrivingSound::Render(std::span<float> stereo, int sampleRate) {
    if (sampleRate <= 0) return;
    const float targetRpm = rpm_.load(std::memory_order_relaxed), targetLoad = load_.load(std::memory_order_relaxed);
    const float targetSlip = slip_.load(std::memory_order_relaxed),
                targetSpeed = speed_.load(std::memory_order_relaxed);
    const float targetLevel = level_.load(std::memory_order_relaxed),
                targetRoad = road_.load(std::memory_order_relaxed);
    const float rpmGlide = Glide(0.03f, sampleRate), loadGlide = Glide(0.04f, sampleRate);
    const float slipGlide = Glide(0.05f, sampleRate), slowGlide = Glide(0.2f, sampleRate);
    const float levelGlide = Glide(0.12f, sampleRate);
    const double dt = 1.0 / sampleRate;

    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        rpm += (targetRpm - rpm) * rpmGlide;
        load += (targetLoad - load) * loadGlide;
        slip += (targetSlip - slip) * slipGlide;
        speed += (targetSpeed - speed) * slowGlide;
        level += (targetLevel - level) * levelGlide;
        road += (targetRoad - road) * slipGlide;

        // The engine: harmonics of the firing note that fall off less steeply under load, a half-order
        // rumble below it, and combustion noise on each firing.
        phase_ += FiringHz(rpm) * dt;
        if (phase_ >= 2) phase_ -= 2;  // two firing periods: the half-order rumble's period
        const double a = kTwoPi * phase_;
        const float tilt = 1.7f - 0.9f * load;
        float engine = 0.35f * static_cast<float>(std::sin(a * 0.5));
        for (int k = 1; k <= 6; ++k)
            engine += std::pow(static_cast<float>(k), -tilt) * static_cast<float>(std::sin(a * k));
        const float firing = 0.5f + 0.5f * static_cast<float>(std::cos(a));
        engine += Noise() * (0.05f + 0.15f * load) * firing * firing;
        engineLow_ += (engine - engineLow_) * Coefficient(500 + 2600 * load + rpm * 0.25f, sampleRate);
        const float engineOut = engineLow_ * (0.1f + 0.12f * load + 0.03f * (rpm / 6800.0f));

        // Tyres: a wavering whine with a hiss around it, rising out of silence with the slip.
        wobblePhase_ += 6.3 * dt;
        squealPhase_ += (980.0 + 110.0 * std::sin(kTwoPi * wobblePhase_) + 60.0 * slip) * dt;
        if (squealPhase_ >= 1) squealPhase_ -= 1;
        if (wobblePhase_ >= 1) wobblePhase_ -= 1;
        const float hiss = Noise();
        squealLow_ += (hiss - squealLow_) * Coefficient(3200, sampleRate);
        squealHigh_ += (squealLow_ - squealHigh_) * Coefficient(900, sampleRate);
        const float band = squealLow_ - squealHigh_;
        const float squeal =
            0.14f * std::pow(slip, 1.5f) * (0.7f * static_cast<float>(std::sin(kTwoPi * squealPhase_)) + 0.9f * band);

        // Wind: noise through a low-pass that opens, and grows, with speed.
        const float windShare = std::min(1.0f, speed / 180.0f);
        const float windCut = 180 + 1800 * windShare;
        windLow_ += (Noise() - windLow_) * Coefficient(windCut, sampleRate);
        windLow2_ += (windLow_ - windLow2_) * Coefficient(windCut, sampleRate);
        const float wind = 0.6f * windShare * windShare * windLow2_;

        // The tyres' roar on the road: a low rumble that grows with speed, gone in the air.
        const float roadShare = std::min(1.0f, speed / 150.0f) * road;
        roadLow_ += (Noise() - roadLow_) * Coefficient(260 + 500 * roadShare, sampleRate);
        roadLow2_ += (roadLow_ - roadLow2_) * Coefficient(260 + 500 * roadShare, sampleRate);
        const float roar = 0.8f * roadShare * roadLow2_;

        const float mono = (engineOut + roar + wind) * level;
        stereo[i] = mono + squeal * level * 0.8f;
        stereo[i + 1] = mono + squeal * level;
    }
}

}  // namespace game
