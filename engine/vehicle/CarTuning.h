#pragma once
// Everything that makes one car feel different from another. Defaults are a planted, forgiving
// all-round car; the car catalogue overrides fields per car.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine::vehicle {

enum class DriveType { Rear, Front, All };

struct CarTuning {
    // Body
    float mass = 1100.0f;                 // kg
    Vec3 chassisSize{1.8f, 0.6f, 4.0f};   // box collider, metres
    Vec3 chassisCenter{0, 0, 0};          // box centre in the car's local space
    Vec3 centreOfMass{0, -0.35f, 0.05f};  // low, so ramps and landings do not tip it over

    // Engine and brakes
    float engineForce = 5200.0f;  // N at the driven wheels, full throttle
    float topSpeedKmh = 140.0f;
    float reverseSpeedKmh = 30.0f;
    float reverseForceFactor = 0.6f;   // share of engineForce when reversing
    float brakeForce = 11000.0f;       // N over all four wheels
    float handbrakeForce = 6000.0f;    // N over the rear wheels
    float rollingResistance = 0.015f;  // share of the car's weight, while coasting
    float dragCoefficient = 0.35f;     // N per (m/s)^2
    DriveType drive = DriveType::All;

    // Tyres
    float frictionSlip = 3.0f;    // grip: a friction coefficient (higher = less sliding)
    float handbrakeGrip = 0.45f;  // share of rear grip left with the handbrake on
    float rollInfluence = 0.12f;  // 0: side forces at the centre of mass (no roll), 1: at the ground

    // Suspension (Bullet's per-kilogram units)
    float suspensionStiffness = 32.0f;
    float dampingCompression = 3.8f;
    float dampingRelaxation = 5.4f;
    float suspensionRestLength = 0.32f;  // m
    float maxSuspensionTravel = 0.22f;   // m, either way from rest
    float antiRoll = 0.6f;               // share of the spring rate resisting body roll per axle

    // Wheels, in the car's local space
    float wheelRadius = 0.36f;
    float wheelWidth = 0.26f;
    float wheelHalfTrack = 0.82f;  // x of the wheel centres
    float frontAxleZ = 1.32f;
    float rearAxleZ = -1.28f;
    float wheelConnectionY = -0.12f;  // where the suspension meets the body

    // Steering
    float maxSteerAngle = 32.0f;        // degrees, at rest
    float highSpeedSteerFactor = 0.3f;  // share of the angle left at top speed
    float steerSpeed = 4.0f;            // input change per second (keyboard smoothing)
    // Above walking pace the wheel angle is also held to what would turn the car at this many g
    // without slip: a little over what the tyres hold, so full lock still finds the grip's limit, but
    // a tap of a key at speed no longer throws the car sideways. 0: off.
    float steerGripLimit = 0;
    // On the ground, the share per second of a yaw rate beyond what the front wheels ask for that is
    // taken out (a stability assist that catches a slide after a landing or a kerb). 0: off.
    float yawAssist = 0;

    // Air and high speed
    float airAngularDamping = 1.2f;  // 1/s, calms spins in the air
    float downforce = 0.6f;          // N per (m/s)^2, only on the ground
};

// Reads a car's tuning from its catalogue entry: the field names above as keys, numbers in the units
// above, vectors as [x, y, z], "drive" as "rear", "front" or "all". Absent keys keep `base`'s value; a
// key of the wrong type logs one line and keeps it too; unknown keys are logged and skipped.
CarTuning ParseCarTuning(const nlohmann::json& json, const CarTuning& base = {});

// The same for files that are refused whole on a mistake: an unknown key, a value of the wrong type or
// an implausible car gives nullopt, with the offending key (empty when it is the whole entry) and
// what is wrong with it.
std::optional<CarTuning> ParseCarTuningStrict(const nlohmann::json& json, const CarTuning& base = {},
                                              std::string* errorKey = nullptr, std::string* error = nullptr);

}  // namespace engine::vehicle
