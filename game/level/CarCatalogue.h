#pragma once
// The ten cars (content/cars.json, described in content/README.md): name, price, the three ratings of
// the car page, the driving tuning and the look. Read strictly: a car with a mistake is refused with
// one log line naming the file, the place and the field, and its slot stays empty, so every other car
// keeps its car index.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/vehicle/CarTuning.h"
#include "game/level/LevelData.h"

namespace game {

struct CarLook {
    std::string body = "hatch";
    Color32 bodyColor{200, 40, 30, 255};
    Color32 accentColor{245, 245, 245, 255};
    Color32 cabinColor{40, 60, 90, 255};
    Color32 rimColor{200, 200, 210, 255};
    std::string nose = "round";
    std::string spoiler = "none";
    std::string wheelStyle = "spokes";
};

struct CarEntry {
    std::string name;
    int price = 0;
    float maxSpeed = 0, acceleration = 0, handling = 0;  // ratings, 0..100
    engine::vehicle::CarTuning tuning;
    CarLook look;
};

class CarCatalogue {
public:
    // By car index; nullopt where a car was refused. A file that cannot be read or is not a catalogue
    // at all gives an empty list (and its one log line).
    std::vector<std::optional<CarEntry>> cars;
    std::vector<std::string> errors;  // the refusal lines

    static CarCatalogue Parse(const nlohmann::json& json, const std::string& name);
    static CarCatalogue Read(const std::string& path, const std::string& name);
};

}  // namespace game
