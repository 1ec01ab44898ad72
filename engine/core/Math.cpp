#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

Quat FromEuler(const Vec3& d) { return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward); }

// fmod keeps the sign, so -90 stays -90 and then becomes 270, while 725 becomes 5.
float NormalizeAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;  // fmod of a tiny negative can round to 360
    return a;
}

Vec3 ToEuler(const Quat& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Sine of the pitch, from the forward vector's negated y; the clamp keeps rounding from giving
    // asin a NaN result.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll folds into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {NormalizeAngle(glm::degrees(x)), NormalizeAngle(glm::degrees(y)), NormalizeAngle(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes, so another axis stands in.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

// The ends are returned as they are: the formulas below round, so a smoothing step of a stopped
// clock (t = 0) would otherwise move a resting value by a bit, forth and back, frame after frame.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const Vec3 na = a / la, nb = b / lb;
    const float angle = std::acos(std::clamp(glm::dot(na, nb), -1.0f, 1.0f));
    const float len = la + (lb - la) * t;
    if (angle < 1e-5f) return glm::normalize(na + (nb - na) * t) * len;
    Vec3 axis = glm::cross(na, nb);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(std::abs(na.y) < 0.9f ? kUp : kRight, na);
    return glm::angleAxis(angle * t, glm::normalize(axis)) * na * len;
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    return glm::slerp(a, b, t);
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace engine::math
