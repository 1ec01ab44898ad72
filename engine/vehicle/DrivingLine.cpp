/*
 * Reads the autopilot's line from JSON and measures it. Parsing is all or nothing: the first bad
 * point drops the points already read.
 */
#include "engine/vehicle/DrivingLine.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine::vehicle {

// Sums the straight pieces between neighbours. The line is open, so the way from last point to
// first is not counted, and fewer than two points give 0.
float DrivingLine::Length() const {
    float len = 0;
    for (size_t i = 1; i < points.size(); ++i) len += glm::distance(points[i - 1].position, points[i].position);
    return len;
}

DrivingLine ParseDrivingLine(const nlohmann::json& json) {
    DrivingLine line;
    if (!json.is_array()) {
        log::Get("Vehicle").warn("driving line is not an array of points, ignored");
        return {};
    }
    for (size_t i = 0; i < json.size(); ++i) {
        const nlohmann::json& p = json[i];
        // An entry that is not an object counts as having no keys, so it fails on the required x.
        auto number = [&](const char* key, float def, bool required, float& out) {
            auto it = p.is_object() ? p.find(key) : p.end();
            if (it == p.end()) {
                out = def;
                return !required;
            }
            if (!it->is_number()) return false;
            out = it->get<float>();
            return true;
        };
        DrivingPoint dp;
        if (!number("x", 0, true, dp.position.x) || !number("y", 0, true, dp.position.y) ||
            !number("z", 0, true, dp.position.z) || !number("speed", 60.0f, false, dp.speedKmh) || dp.speedKmh < 0) {
            log::Get("Vehicle").warn("driving line point {} needs numbers x, y, z (and speed >= 0), line ignored", i);
            return {};
        }
        line.points.push_back(dp);
    }
    // The point is still returned, but Empty() is true below two points.
    if (line.points.size() == 1) log::Get("Vehicle").warn("driving line with a single point cannot be driven");
    return line;
}

}  // namespace engine::vehicle
