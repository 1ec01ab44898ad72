#pragma once
// Drives the CarController on its object along a DrivingLine: pure-pursuit steering towards a point
// a speed-dependent distance ahead on the line, and a speed controller that brakes early enough for
// slower points ahead. While enabled it is the car's driver; disabling hands back to the player.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/vehicle/CarInput.h"
#include "engine/vehicle/DrivingLine.h"

namespace engine::vehicle {

class Autopilot : public Component, public CarInputProvider {
public:
    DrivingLine line;
    float lookAheadMin = 7.0f;    // metres
    float lookAheadTime = 0.45f;  // seconds of speed added to the look-ahead
    float brakeDecel = 7.0f;      // m/s^2 planned when slowing for a point ahead
    float speedGain = 0.35f;      // throttle per m/s of speed error
    float speedIntegralGain = 0.1f;
    float brakeGain = 0.3f;    // brake per m/s over the target
    float brakeMargin = 1.0f;  // m/s over the target before braking
    float lineOffset = 0;      // metres to the right of the line to aim at (a driver's misjudgement)

    void SetLine(DrivingLine newLine);
    bool Finished() const { return finished_; }  // passed the last point
    size_t Segment() const { return segment_; }
    float TargetSpeed() const { return targetSpeed_; }  // m/s, last step

    CarInput ProvideInput(const CarController& car) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<CarController> car_;
    size_t segment_ = 0;
    float integral_ = 0;
    float targetSpeed_ = 0;
    bool finished_ = false;
};

}  // namespace engine::vehicle
