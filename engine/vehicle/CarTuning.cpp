#include "engine/vehicle/CarTuning.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine::vehicle {

namespace {

// Reads `json` over `base`; every problem goes to `problem` (key, what) and the value keeps `base`'s.
CarTuning ReadTuning(const nlohmann::json& json, const CarTuning& base,
                     const std::function<void(const std::string&, const std::string&)>& problem) {
    CarTuning t = base;
    const std::pair<const char*, float CarTuning::*> numbers[] = {
        {"mass", &CarTuning::mass},
        {"engineForce", &CarTuning::engineForce},
        {"topSpeedKmh", &CarTuning::topSpeedKmh},
        {"reverseSpeedKmh", &CarTuning::reverseSpeedKmh},
        {"reverseForceFactor", &CarTuning::reverseForceFactor},
        {"brakeForce", &CarTuning::brakeForce},
        {"handbrakeForce", &CarTuning::handbrakeForce},
        {"rollingResistance", &CarTuning::rollingResistance},
        {"dragCoefficient", &CarTuning::dragCoefficient},
        {"frictionSlip", &CarTuning::frictionSlip},
        {"handbrakeGrip", &CarTuning::handbrakeGrip},
        {"rollInfluence", &CarTuning::rollInfluence},
        {"suspensionStiffness", &CarTuning::suspensionStiffness},
        {"dampingCompression", &CarTuning::dampingCompression},
        {"dampingRelaxation", &CarTuning::dampingRelaxation},
        {"suspensionRestLength", &CarTuning::suspensionRestLength},
        {"maxSuspensionTravel", &CarTuning::maxSuspensionTravel},
        {"antiRoll", &CarTuning::antiRoll},
        {"wheelRadius", &CarTuning::wheelRadius},
        {"wheelWidth", &CarTuning::wheelWidth},
        {"wheelHalfTrack", &CarTuning::wheelHalfTrack},
        {"frontAxleZ", &CarTuning::frontAxleZ},
        {"rearAxleZ", &CarTuning::rearAxleZ},
        {"wheelConnectionY", &CarTuning::wheelConnectionY},
        {"maxSteerAngle", &CarTuning::maxSteerAngle},
        {"highSpeedSteerFactor", &CarTuning::highSpeedSteerFactor},
        {"steerSpeed", &CarTuning::steerSpeed},
        {"steerGripLimit", &CarTuning::steerGripLimit},
        {"yawAssist", &CarTuning::yawAssist},
        {"airAngularDamping", &CarTuning::airAngularDamping},
        {"downforce", &CarTuning::downforce},
    };
    const std::pair<const char*, Vec3 CarTuning::*> vectors[] = {
        {"chassisSize", &CarTuning::chassisSize},
        {"chassisCenter", &CarTuning::chassisCenter},
        {"centreOfMass", &CarTuning::centreOfMass},
    };
    for (const auto& [key, value] : json.items()) {
        bool known = false, ok = true;
        for (const auto& [name, field] : numbers)
            if (key == name) {
                known = true;
                ok = value.is_number();
                if (ok) t.*field = value.get<float>();
            }
        for (const auto& [name, field] : vectors)
            if (key == name) {
                known = true;
                ok = value.is_array() && value.size() == 3 && value[0].is_number() && value[1].is_number() &&
                     value[2].is_number();
                if (ok) t.*field = Vec3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
            }
        if (key == "drive") {
            known = true;
            const std::string d = value.is_string() ? value.get<std::string>() : "";
            ok = d == "rear" || d == "front" || d == "all";
            if (ok) t.drive = d == "rear" ? DriveType::Rear : d == "front" ? DriveType::Front : DriveType::All;
        }
        if (!known) problem(key, "unknown key");
        else if (!ok) problem(key, key == "drive" ? "expected \"rear\", \"front\" or \"all\"" : "has the wrong type");
    }
    return t;
}

// Runs on the merged tuning, so values that came from `base` are tested as well. Zero fails just
// like a negative number.
bool Plausible(const CarTuning& t) { return t.mass > 0 && t.wheelRadius > 0 && t.topSpeedKmh > 0; }

// What a car can be, far around every car the game has: a value beyond these (a negative chassis, a
// mass of 1e38) would make the physics misbehave or overflow, so the car is refused.
struct Range {
    const char* key;
    float CarTuning::*number;
    Vec3 CarTuning::*vector;
    float min, max;
};
constexpr Range kRanges[] = {
    {"mass", &CarTuning::mass, nullptr, 10, 100000},
    {"chassisSize", nullptr, &CarTuning::chassisSize, 0.1f, 50},
    {"chassisCenter", nullptr, &CarTuning::chassisCenter, -50, 50},
    {"centreOfMass", nullptr, &CarTuning::centreOfMass, -50, 50},
    {"engineForce", &CarTuning::engineForce, nullptr, 0, 1e7f},
    {"topSpeedKmh", &CarTuning::topSpeedKmh, nullptr, 0, 2000},
    {"reverseSpeedKmh", &CarTuning::reverseSpeedKmh, nullptr, 0, 2000},
    {"reverseForceFactor", &CarTuning::reverseForceFactor, nullptr, 0, 100},
    {"brakeForce", &CarTuning::brakeForce, nullptr, 0, 1e7f},
    {"handbrakeForce", &CarTuning::handbrakeForce, nullptr, 0, 1e7f},
    {"rollingResistance", &CarTuning::rollingResistance, nullptr, 0, 100},
    {"dragCoefficient", &CarTuning::dragCoefficient, nullptr, 0, 1000},
    {"frictionSlip", &CarTuning::frictionSlip, nullptr, 0, 1000},
    {"handbrakeGrip", &CarTuning::handbrakeGrip, nullptr, 0, 100},
    {"rollInfluence", &CarTuning::rollInfluence, nullptr, -10, 10},
    {"suspensionStiffness", &CarTuning::suspensionStiffness, nullptr, 0, 10000},
    {"dampingCompression", &CarTuning::dampingCompression, nullptr, 0, 10000},
    {"dampingRelaxation", &CarTuning::dampingRelaxation, nullptr, 0, 10000},
    {"suspensionRestLength", &CarTuning::suspensionRestLength, nullptr, 0, 10},
    {"maxSuspensionTravel", &CarTuning::maxSuspensionTravel, nullptr, 0, 10},
    {"antiRoll", &CarTuning::antiRoll, nullptr, 0, 1000},
    {"wheelRadius", &CarTuning::wheelRadius, nullptr, 0.01f, 10},
    {"wheelWidth", &CarTuning::wheelWidth, nullptr, 0.01f, 10},
    {"wheelHalfTrack", &CarTuning::wheelHalfTrack, nullptr, 0, 50},
    {"frontAxleZ", &CarTuning::frontAxleZ, nullptr, -50, 50},
    {"rearAxleZ", &CarTuning::rearAxleZ, nullptr, -50, 50},
    {"wheelConnectionY", &CarTuning::wheelConnectionY, nullptr, -50, 50},
    {"maxSteerAngle", &CarTuning::maxSteerAngle, nullptr, 0, 90},
    {"highSpeedSteerFactor", &CarTuning::highSpeedSteerFactor, nullptr, 0, 10},
    {"steerSpeed", &CarTuning::steerSpeed, nullptr, 0, 1000},
    {"airAngularDamping", &CarTuning::airAngularDamping, nullptr, 0, 1000},
    {"downforce", &CarTuning::downforce, nullptr, 0, 1000},
};

bool Within(float v, float min, float max) { return v >= min && v <= max; }  // false for NaN

// The first value of `t` outside its range, or null; `what` says the range.
const Range* OutOfRange(const CarTuning& t) {
    for (const Range& r : kRanges) {
        const bool ok = r.number ? Within(t.*r.number, r.min, r.max)
                                 : Within((t.*r.vector).x, r.min, r.max) && Within((t.*r.vector).y, r.min, r.max) &&
                                       Within((t.*r.vector).z, r.min, r.max);
        if (!ok) return &r;
    }
    return nullptr;
}

std::string RangeText(const Range& r) { return fmt::format("outside [{}, {}]", r.min, r.max); }

}  // namespace

CarTuning ParseCarTuning(const nlohmann::json& json, const CarTuning& base) {
    if (!json.is_object()) {
        log::Get("Vehicle").warn("car tuning is not an object, defaults used");
        return base;
    }
    CarTuning t = ReadTuning(json, base, [](const std::string& key, const std::string& what) {
        if (what == "unknown key") log::Get("Vehicle").warn("car tuning: unknown key '{}', skipped", key);
        else log::Get("Vehicle").warn("car tuning: '{}' has the wrong type, default kept", key);
    });
    if (!Plausible(t)) {
        log::Get("Vehicle").warn("car tuning: mass, wheel radius and top speed must be positive, defaults used");
        return base;
    }
    if (const Range* r = OutOfRange(t)) {
        log::Get("Vehicle").warn("car tuning: '{}' is {}, defaults used", r->key, RangeText(*r));
        return base;
    }
    return t;
}

std::optional<CarTuning> ParseCarTuningStrict(const nlohmann::json& json, const CarTuning& base, std::string* errorKey,
                                              std::string* error) {
    auto fail = [&](const std::string& key, const std::string& what) {
        if (errorKey) *errorKey = key;
        if (error) *error = what;
        return std::nullopt;
    };
    if (!json.is_object()) return fail("", "expected an object");
    std::string badKey, badWhat;
    CarTuning t = ReadTuning(json, base, [&](const std::string& key, const std::string& what) {
        if (badKey.empty() && badWhat.empty()) badKey = key, badWhat = what;
    });
    if (!badWhat.empty()) return fail(badKey, badWhat);
    if (!Plausible(t)) return fail("", "mass, wheel radius and top speed must be above 0");
    if (const Range* r = OutOfRange(t)) return fail(r->key, RangeText(*r));
    return t;
}

}  // namespace engine::vehicle
