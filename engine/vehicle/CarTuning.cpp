#include "engine/vehicle/CarTuning.h"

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

bool Plausible(const CarTuning& t) { return t.mass > 0 && t.wheelRadius > 0 && t.topSpeedKmh > 0; }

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
    return t;
}

}  // namespace engine::vehicle
