#pragma once
// Axis and angle conventions of the whole code base:
// x right, y up, z forward; angles in degrees; right-hand rotations on raw coordinates.
// Euler (x, y, z) means roll z first, then pitch x, then yaw y: q = qy * qx * qz.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr float kPi = 3.1415927f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};
inline const Quat kIdentityQuat{1, 0, 0, 0};  // glm order: w, x, y, z

float clamp01(float v);
float clampf(float v, float lo, float hi);
float lerp(float a, float b, float t);           // t clamped to 0..1
float lerpUnclamped(float a, float b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);  // t clamped to 0..1

// Brings an angle difference into -180..180.
float deltaAngle(float from, float to);
// Moves from a towards b by t (clamped), going the short way round.
float lerpAngle(float a, float b, float t);
// Wraps an angle into [0, 360).
float wrapAngle360(float degrees);

Quat angleAxis(float degrees, const Vec3& axis);
Quat fromEuler(const Vec3& degrees);
// Euler angles of q in degrees, each in [0, 360).
Vec3 toEuler(const Quat& q);

// Rotation that turns +z towards forward with the given up. A zero forward gives identity.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
// Spherical interpolation, t clamped to 0..1, shortest path.
Quat slerp(const Quat& a, const Quat& b, float t);
// Normalised linear blend, t clamped to 0..1, shortest path.
Quat nlerp(const Quat& a, const Quat& b, float t);
// Spherical interpolation of directions (magnitudes blended linearly), t clamped.
Vec3 slerp(const Vec3& a, const Vec3& b, float t);

Vec3 normalizeSafe(const Vec3& v);
float angleBetween(const Vec3& a, const Vec3& b);  // degrees
Vec3 clampLength(const Vec3& v, float maxLength);

}  // namespace engine
