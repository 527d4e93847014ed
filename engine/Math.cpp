#include "engine/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }

float deltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float wrapAngle360(float degrees) {
    float r = std::fmod(degrees, 360.f);
    if (r < 0.f) r += 360.f;
    if (r >= 360.f) r -= 360.f;  // fmod of a tiny negative can round up to 360
    return r;
}

Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

Quat fromEuler(const Vec3& d) {
    return angleAxis(d.y, kUp) * angleAxis(d.x, kRight) * angleAxis(d.z, kForward);
}

Vec3 toEuler(const Quat& qIn) {
    // R = Ry(y) * Rx(x) * Rz(z). Its entries: m[1][2] (row 1, col 2) = -sin x,
    // m[0][2] = cos x sin y, m[2][2] = cos x cos y, m[1][0] = cos x sin z, m[1][1] = cos x cos z.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
    const float sx = std::clamp(-at(1, 2), -1.f, 1.f);
    float x, y, z;
    if (std::fabs(sx) < 0.9999995f) {
        x = std::asin(sx);
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: only y - z (or y + z) is defined; put it all in y.
        x = sx > 0 ? kPi / 2 : -kPi / 2;
        z = 0.f;
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {wrapAngle360(x * kRadToDeg), wrapAngle360(y * kRadToDeg), wrapAngle360(z * kRadToDeg)};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return kIdentityQuat;
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: pick any right that is perpendicular.
        r = glm::cross(std::fabs(f.y) < 0.99f ? kUp : kForward, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, clamp01(t)));  // glm::slerp takes the short path
}

Quat nlerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    Quat bb = glm::dot(a, b) < 0.f ? -b : b;
    Quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
           a.z + (bb.z - a.z) * t);
    return glm::normalize(r);
}

Vec3 slerp(const Vec3& a, const Vec3& b, float t) {
    t = clamp01(t);
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return lerp(a, b, t);
    const Vec3 na = a / la, nb = b / lb;
    const float d = std::clamp(glm::dot(na, nb), -1.f, 1.f);
    const float theta = std::acos(d);
    Vec3 dir;
    if (theta < 1e-5f) {
        dir = glm::normalize(na + (nb - na) * t);
    } else if (kPi - theta < 1e-5f) {
        // Opposite directions: turn about any perpendicular axis.
        Vec3 axis = glm::cross(na, std::fabs(na.y) < 0.99f ? kUp : kRight);
        dir = glm::angleAxis(theta * t, glm::normalize(axis)) * na;
    } else {
        const float s = std::sin(theta);
        dir = na * (std::sin((1 - t) * theta) / s) + nb * (std::sin(t * theta) / s);
    }
    return dir * (la + (lb - la) * t);
}

Vec3 normalizeSafe(const Vec3& v) {
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : Vec3(0.f);
}

float angleBetween(const Vec3& a, const Vec3& b) {
    const float d = glm::length(a) * glm::length(b);
    if (d < 1e-12f) return 0.f;
    return std::acos(std::clamp(glm::dot(a, b) / d, -1.f, 1.f)) * kRadToDeg;
}

Vec3 clampLength(const Vec3& v, float maxLength) {
    const float l = glm::length(v);
    return l > maxLength && l > 0.f ? v * (maxLength / l) : v;
}

}  // namespace engine
