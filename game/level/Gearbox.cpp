#include "game/level/Gearbox.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

namespace {

// Each gear's top as a share of the car's top speed: short gears low down, as a road car's box.
constexpr std::array<float, Gearbox::kGears> kGearTop{0.3f, 0.5f, 0.68f, 0.85f, 1.04f};

}  // namespace

Gearbox::Gearbox(float topSpeedKmh) : topSpeedKmh_(std::max(topSpeedKmh, 20.0f)) {}

float Gearbox::WheelRpm(float speedKmh, int gear) const {
    const int g = std::clamp(gear, 1, kGears);
    return std::fabs(speedKmh) / (kGearTop[static_cast<size_t>(g - 1)] * topSpeedKmh_) * kRedlineRpm;
}

void Gearbox::Update(float speedKmh, float throttle, bool grounded, float dt) {
    if (dt <= 0) return;
    throttle = std::clamp(std::fabs(throttle), 0.0f, 1.0f);
    shiftLeft_ = std::max(0.0f, shiftLeft_ - dt);

    if (grounded && shiftLeft_ <= 0) {
        if (gear_ < kGears && WheelRpm(speedKmh, gear_) > kUpshiftRpm) {
            ++gear_;
            shiftLeft_ = kShiftSeconds;
        } else if (gear_ > 1 && WheelRpm(speedKmh, gear_) < kDownshiftRpm &&
                   WheelRpm(speedKmh, gear_ - 1) < kUpshiftRpm * 0.9f) {
            --gear_;
            shiftLeft_ = kShiftSeconds;
        }
    }

    // Grounded, the wheels set the revs (never below idle, a little over it on the throttle while
    // creeping); in the air the engine runs free towards where the throttle holds it.
    const float idle = kIdleRpm + throttle * 700;
    const float target = grounded ? std::clamp(std::max(idle, WheelRpm(speedKmh, gear_)), kIdleRpm, kRedlineRpm)
                                  : kIdleRpm + throttle * (kRedlineRpm - kIdleRpm) * 0.92f;
    // The revs fall fast into a higher gear and rise at the engine's own pace.
    const float rate = Shifting() ? 18.0f : target > rpm_ ? 6.0f : 4.0f;
    rpm_ += (target - rpm_) * std::min(1.0f, rate * dt);
    load_ = Shifting() ? 0.1f : throttle;
}

}  // namespace game
