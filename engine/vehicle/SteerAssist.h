#pragma once
// Steering help for a player with fewer keys or one hand: while the car goes slowly and the player
// gives no steering, it is steered back toward a line along the middle of the road (the level's
// driving line) and turned along it. It aims, as the autopilot does, at a point a few metres on along
// the line, and only where the road lies under that point, so it never steers toward an edge or a
// gap. It fades out with speed, and stays off for a moment after the player lets go of the steering.
// The car's controller asks it while the player drives and ControlSettings::steerAssist is on.
#include "engine/core/Component.h"
#include "engine/vehicle/DrivingLine.h"

namespace engine::vehicle {

class CarController;

class SteerAssist : public Component {
public:
    DrivingLine line;
    // Full help up to fullKmh, none from offKmh, linearly between. Every ramp of the levels is taken
    // faster than offKmh, so a jump is never changed; the slow pieces (narrow planks, tight curves
    // taken at 35-45 km/h) still get part of it.
    float fullKmh = 25, offKmh = 50;
    float lookAhead = 7;         // metres along the line to aim at
    float settleSeconds = 0.4f;  // after a steering input ends, the help comes back over this time
    float roadBelow = 3;         // metres under the aim point within which the road must lie

    // The steer for this physics step: the player's own when they steer, else the help (0 when
    // there is none to give).
    float Steer(const CarController& car, float playerSteer);

private:
    float sinceSteer_ = 1e9f;  // seconds since the player last steered
};

}  // namespace engine::vehicle
