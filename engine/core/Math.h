#pragma once
// World conventions: +Y up, +Z forward, +X right (left-handed), metres. Euler angles are degrees
// (x pitch, y yaw, z roll) composed as yaw * pitch * roll with standard rotation matrices, so a
// positive pitch turns +Z towards -Y (nose down) and a positive yaw turns +Z towards +X (right).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

Quat FromEuler(const Vec3& degrees);
// Degrees, each normalised to [0, 360).
Vec3 ToEuler(const Quat& q);
// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat AngleAxis(float degrees, const Vec3& axis);
float NormalizeAngle(float degrees);  // to [0, 360)
// Spherical interpolation of vectors: direction and length both interpolated.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);  // t clamped to [0, 1]; a at 0 and b at 1 exactly
Quat Slerp(const Quat& a, const Quat& b, float t);  // likewise
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);   // t clamped to [0, 1]
float Lerp(float a, float b, float t);              // t clamped to [0, 1]

}  // namespace math
}  // namespace engine
