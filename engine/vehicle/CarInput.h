#pragma once
#include <cmath>

namespace engine::vehicle {

class CarController;

// What a driver asks of the car in one physics step.
struct CarInput {
    float throttle = 0;   // -1..1: forward; negative brakes, then reverses
    float steer = 0;      // -1..1: left .. right
    float brake = 0;      // 0..1
    float handbrake = 0;  // 0..1

    // The car reads each control in steps of 1/kSteps (keys, pedals and a pad's stick alike), so a
    // run's inputs can be kept exactly in a few bits and driven again to the same result.
    static constexpr int kSteps = 128;
    static float Quantized(float value) { return std::round(value * kSteps) / kSteps; }
};

// A driver: the player's controls by default, or the autopilot.
class CarInputProvider {
public:
    virtual ~CarInputProvider() = default;
    virtual CarInput ProvideInput(const CarController& car) = 0;
};

}  // namespace engine::vehicle
