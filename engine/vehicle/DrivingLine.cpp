#include "engine/vehicle/DrivingLine.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/core/Log.h"

namespace engine::vehicle {

// Sums the straight pieces between neighbours. The line is open, so the way from last point to
// first is not counted, and fewer than two points give 0.
float DrivingLine::Length() const {
    float len = 0;
    for (size_t i = 1; i < points.size(); ++i) len += glm::distance(points[i - 1].position, points[i].position);
    return len;
}

DrivingLine::Place DrivingLine::Nearest(const Vec3& p) const {
    Place best;
    float bestDistance2 = -1;
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec3 a = points[i - 1].position, ab = points[i].position - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0 ? glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const Vec3 d = a + ab * t - p;
        if (const float d2 = glm::dot(d, d); bestDistance2 < 0 || d2 < bestDistance2) {
            bestDistance2 = d2;
            best = {i - 1, t};
        }
    }
    return best;
}

float DrivingLine::DistanceAlong(const Vec3& p) const {
    if (Empty()) return 0;
    const Place at = Nearest(p);
    float start = 0;
    for (size_t i = 0; i < at.segment; ++i) start += glm::distance(points[i].position, points[i + 1].position);
    return start + at.t * glm::distance(points[at.segment].position, points[at.segment + 1].position);
}

Vec3 DrivingLine::PointAhead(Place from, float distance) const {
    const auto flat = [](const Vec3& v) { return Vec2(v.x, v.z); };
    Vec3 at = glm::mix(points[from.segment].position, points[from.segment + 1].position, from.t);
    for (size_t i = from.segment + 1; i < points.size(); ++i) {
        const float d = glm::distance(flat(at), flat(points[i].position));
        if (d >= distance) return at + (points[i].position - at) * (distance / d);
        distance -= d;
        at = points[i].position;
    }
    const Vec3 dir = points.back().position - points[points.size() - 2].position;
    const float len = glm::length(flat(dir));
    return len > 1e-4f ? at + dir / len * distance : at;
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
