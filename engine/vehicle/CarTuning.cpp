#include "engine/vehicle/CarTuning.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine::vehicle {

CarTuning ParseCarTuning(const nlohmann::json& json, const CarTuning& base) {
    CarTuning t = base;
    if (!json.is_object()) {
        log::Get("Vehicle").warn("car tuning is not an object, defaults used");
        return t;
    }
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
        if (!known)
            log::Get("Vehicle").warn("car tuning: unknown key '{}', skipped", key);
        else if (!ok)
            log::Get("Vehicle").warn("car tuning: '{}' has the wrong type, default kept", key);
    }
    if (t.mass <= 0 || t.wheelRadius <= 0 || t.topSpeedKmh <= 0) {
        log::Get("Vehicle").warn("car tuning: mass, wheel radius and top speed must be positive, defaults used");
        return base;
    }
    return t;
}

}  // namespace engine::vehicle
