#include "engine/vehicle/NoviceDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/vehicle/CarController.h"

namespace engine::vehicle {

NoviceDriver::NoviceDriver() {
    // A person looks further down the road than the autopilot's tight line, about a second ahead.
    lookAheadMin = 10.0f;
    lookAheadTime = 0.9f;
}

void NoviceDriver::SetSeed(uint32_t s) {
    seed = s;
    state_ = 0x9E3779B97F4A7C15ull * (static_cast<uint64_t>(s) + 1);
    wander_ = aim_ = 0;
    steerKey_ = 0;
    keyHeld_ = 0;
    braking_ = false;
    seen_.clear();
    seeded_ = true;
}

// splitmix64, then Box-Muller: the same numbers on every platform and standard library.
float NoviceDriver::Gaussian() {
    auto next = [this] {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return (static_cast<double>(z >> 11) + 0.5) / 9007199254740992.0;  // (0, 1)
    };
    const double u = next(), v = next();
    return static_cast<float>(std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v));
}

CarInput NoviceDriver::ProvideInput(const CarController& car) {
    if (!seeded_) SetSeed(seed);
    const float dt = Time::kFixedDeltaTime;
    // Noise that holds its direction for about `seconds` and spreads `size` either way.
    auto drift = [&](float& value, float size, float seconds) {
        const float keep = std::exp(-dt / std::max(seconds, dt));
        value = value * keep + size * std::sqrt(1.0f - keep * keep) * Gaussian();
    };
    drift(aim_, aimWander, aimSeconds);
    drift(wander_, steerNoise, noiseSeconds);
    lineOffset = aim_;
    const CarInput ideal = Autopilot::ProvideInput(car);

    const float wanted = std::clamp(ideal.steer + wander_, -1.0f, 1.0f);

    // Full throttle, until the car is plainly too fast for what is ahead.
    const float v = car.ForwardSpeed(), target = TargetSpeed();
    if (v > target * brakeOverspeed + 1.0f) braking_ = true;
    else if (v < target * brakeUntil) braking_ = false;

    // What was seen and decided a reaction time ago is what the hands do now.
    CarInput decided;
    decided.steer = wanted;
    decided.throttle = braking_ ? 0.0f : 1.0f;
    decided.brake = braking_ ? 1.0f : 0.0f;
    seen_.push_back(decided);
    const auto lag = static_cast<size_t>(std::lround(reactionSeconds / dt));
    if (seen_.size() <= lag) return {};
    CarInput now = seen_.front();
    seen_.pop_front();

    // A steering key is held while the wheels are short of the wished lock and let go once they are
    // past it (without a key the wheels run back to straight), never quicker than a finger moves.
    keyHeld_ += dt;
    if (keyHeld_ >= keySeconds) {
        const float wish = std::fabs(now.steer);
        const float wheels = car.SteerAngle() / std::max(car.MaxSteerAngle(), 1.0f) * (now.steer < 0 ? -1.0f : 1.0f);
        int key = steerKey_;
        if (wish < keyBand * 0.5f || wheels > wish + keyBand * 0.5f) key = 0;
        else if (wheels < wish) key = now.steer > 0 ? 1 : -1;
        if (key != steerKey_) keyHeld_ = 0;
        steerKey_ = key;
    }
    now.steer = static_cast<float>(steerKey_);
    return now;
}

}  // namespace engine::vehicle
