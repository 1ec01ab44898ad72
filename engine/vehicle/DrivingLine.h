#pragma once
// The line a level author draws for the autopilot: points along the track, each with the speed to
// hold there. In a level file: [{"x": 0, "y": 10, "z": 5, "speed": 60}, ...] (metres, km/h).
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/Math.h"

namespace engine::vehicle {

struct DrivingPoint {
    Vec3 position{0};
    float speedKmh = 60.0f;
};

struct DrivingLine {
    std::vector<DrivingPoint> points;

    // A place on the line: `t` (0..1) of the way along the segment from point `segment` to the next.
    struct Place {
        size_t segment = 0;
        float t = 0;
    };

    bool Empty() const { return points.size() < 2; }
    float Length() const;
    // How far along the line the point nearest to `p` lies, in metres from the first point (0 for an
    // empty line). Nearest in 3D, so a loop's top and its entry below stay apart.
    float DistanceAlong(const Vec3& p) const;
    // The place nearest to `p`, nearest in 3D as DistanceAlong; the start for an empty line.
    Place Nearest(const Vec3& p) const;
    // The point `distance` metres (measured in the ground plane) on from a place; past the last point
    // the line goes straight on along its last segment. Needs a line that is not Empty().
    Vec3 PointAhead(Place from, float distance) const;
};

// Bad data logs one line ("Vehicle" category) and gives an empty line. A missing "speed" means 60.
DrivingLine ParseDrivingLine(const nlohmann::json& json);

}  // namespace engine::vehicle
