#pragma once
// The car as it sounds on the road, made as it plays: the engine (its firing note and harmonics
// follow the revs; the load opens its tone and raises its level), tyres squealing with wheel slip, and
// wind rising with speed. The game sets the state each frame; the sound glides to it sample by sample.
#include <atomic>
#include <cstdint>
#include <span>

#include "engine/audio/SoundGenerator.h"

namespace game {

struct DrivingState {
    float rpm = 900;
    float load = 0;        // 0..1
    float slip = 0;        // 0..1, how hard the tyres slide
    float speedKmh = 0;    // for the wind and the tyres' roar
    bool grounded = true;  // the tyres roar only on the road
    float level = 1;       // 0..1: the effects switch, and ducking under pages and adverts
};

class DrivingSound : public engine::audio::SoundGenerator {
public:
    // The engine's firing note: a four-cylinder four-stroke fires twice a turn.
    static float FiringHz(float rpm) { return rpm / 30.0f; }

    void Set(const DrivingState& state);
    void Render(std::span<float> stereo, int sampleRate) override;

private:
    float Noise();

    std::atomic<float> rpm_{900}, load_{0}, slip_{0}, speed_{0}, level_{1}, road_{1};
    // The audio thread's own, gliding copies and filter states.
    float rpm = 900, load = 0, slip = 0, speed = 0, level = 0, road = 1;
    double phase_ = 0, squealPhase_ = 0, wobblePhase_ = 0;
    float engineLow_ = 0, roadLow_ = 0, roadLow2_ = 0, windLow_ = 0, windLow2_ = 0, squealLow_ = 0, squealHigh_ = 0;
    uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace game
