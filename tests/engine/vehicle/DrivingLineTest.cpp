#include "engine/vehicle/DrivingLine.h"

#include <gtest/gtest.h>

namespace engine::vehicle {
namespace {

DrivingLine Line(std::initializer_list<Vec3> points) {
    DrivingLine line;
    for (const Vec3& p : points) line.points.push_back({p, 60});
    return line;
}

TEST(DrivingLineTest, DistanceAlongFollowsTheNearestSegment) {
    // 100 m north, then 50 m east.
    const DrivingLine line = Line({{0, 10, 0}, {0, 10, 100}, {50, 10, 100}});
    ASSERT_FLOAT_EQ(line.Length(), 150);
    struct Case {
        Vec3 at;
        float along;
    } cases[] = {
        {{0, 10, 0}, 0},      {{0, 10, -20}, 0},     // before the start: clamped to it
        {{3, 11, 40}, 40},    {{-2, 10, 99}, 99},    // beside the first leg, either side
        {{20, 10, 103}, 120}, {{80, 10, 100}, 150},  // the second leg, and past the end
    };
    for (const Case& c : cases) EXPECT_NEAR(line.DistanceAlong(c.at), c.along, 1e-3f) << c.at.x << " " << c.at.z;
}

TEST(DrivingLineTest, DistanceAlongKeepsALoopsTopApartFromItsEntry) {
    // Up and over: the way back at 20 m height passes above the way in.
    const DrivingLine line = Line({{0, 0, 0}, {0, 0, 50}, {0, 20, 50}, {0, 20, 0}});
    EXPECT_NEAR(line.DistanceAlong({0, 1, 25}), 25, 1e-3f);
    EXPECT_NEAR(line.DistanceAlong({0, 19, 25}), 95, 1e-3f);
}

TEST(DrivingLineTest, AnEmptyLineIsAtItsStart) {
    EXPECT_EQ(DrivingLine{}.DistanceAlong({5, 5, 5}), 0);
    EXPECT_EQ(Line({{1, 2, 3}}).DistanceAlong({5, 5, 5}), 0);
}

}  // namespace
}  // namespace engine::vehicle
