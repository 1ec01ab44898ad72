#pragma once
// A first-time player at the wheel, to measure how forgiving a level and a car are. It follows the
// driving line as the Autopilot would, but sees the road a reaction time late, steers with a
// keyboard's full-or-nothing taps and a hand that wanders, and keeps the throttle down until the car
// is plainly too fast, then stamps on the brake. Seeded: the same seed drives the same run.
#include <cstdint>
#include <deque>

#include "engine/vehicle/Autopilot.h"

namespace engine::vehicle {

class NoviceDriver : public Autopilot {
public:
    uint32_t seed = 1;
    float reactionSeconds = 0.3f;  // from seeing the road to the key going down
    float aimWander = 1.2f;        // metres: how far beside the line the novice thinks it is
    float aimSeconds = 1.5f;       // how long a misjudgement holds one way
    float steerNoise = 0.1f;       // a shaky hand, share of full lock
    float noiseSeconds = 0.3f;     // how long a shake holds one way
    float keyBand = 0.15f;         // share of lock between the wheels and the wish that sets a finger moving
    float keySeconds = 0.08f;      // the shortest press or pause of a key
    float brakeOverspeed = 1.25f;  // brakes only once this many times as fast as the line asks
    float brakeUntil = 1.0f;       // and lets go again at this share of it

    NoviceDriver();
    void SetSeed(uint32_t s);
    CarInput ProvideInput(const CarController& car) override;

private:
    float Gaussian();

    uint64_t state_ = 0;
    float wander_ = 0, aim_ = 0;
    int steerKey_ = 0;   // -1, 0, 1: the key held
    float keyHeld_ = 0;  // seconds since the key last changed
    bool braking_ = false;
    std::deque<CarInput> seen_;  // what the novice has decided but not yet done
    bool seeded_ = false;
};

}  // namespace engine::vehicle
