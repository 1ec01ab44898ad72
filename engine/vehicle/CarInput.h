#pragma once

namespace engine::vehicle {

class CarController;

// What a driver asks of the car in one physics step.
struct CarInput {
    float throttle = 0;   // -1..1: forward; negative brakes, then reverses
    float steer = 0;      // -1..1: left .. right
    float brake = 0;      // 0..1
    float handbrake = 0;  // 0..1
};

// A driver: the player's controls by default, or the autopilot.
class CarInputProvider {
public:
    virtual ~CarInputProvider() = default;
    virtual CarInput ProvideInput(const CarController& car) = 0;
    // True for a driver that also gives the steps while the car is locked (the countdown): a recorded
    // run's, whose locked steps hold no input, so its steps line up however the frames fell.
    virtual bool DrivesWhileLocked() const { return false; }
};

}  // namespace engine::vehicle
