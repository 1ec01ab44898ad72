#pragma once
// The engine's revs and gear for the car's sound: five gears spread up to the car's top speed, shifting
// up near the red line and down when the revs sag, with a short lift of the throttle at each shift so
// the change is heard. In the air or with the wheels spinning the revs follow the throttle alone.
namespace game {

class Gearbox {
public:
    static constexpr int kGears = 5;
    static constexpr float kIdleRpm = 900, kRedlineRpm = 6800, kUpshiftRpm = 6200, kDownshiftRpm = 2700;
    static constexpr float kShiftSeconds = 0.16f;

    explicit Gearbox(float topSpeedKmh = 140);

    // One step: road speed (either way), throttle 0..1 (its magnitude), wheels on the ground.
    void Update(float speedKmh, float throttle, bool grounded, float dt);

    float Rpm() const { return rpm_; }
    int Gear() const { return gear_; }  // 1..kGears
    // How hard the engine works, 0..1: the throttle, cut while a shift is under way.
    float Load() const { return load_; }
    bool Shifting() const { return shiftLeft_ > 0; }
    // The revs the road speed asks of gear `gear`.
    float WheelRpm(float speedKmh, int gear) const;

private:
    float topSpeedKmh_;
    int gear_ = 1;
    float rpm_ = kIdleRpm;
    float load_ = 0;
    float shiftLeft_ = 0;
};

}  // namespace game
