#include "platform/core/Math.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace platform::math {

Quat FromEuler(const Vec3& degrees) {
    const Quat qx = glm::angleAxis(degrees.x * DEG2RAD, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(degrees.y * DEG2RAD, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(degrees.z * DEG2RAD, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

Vec3 ToEuler(const Quat& rotation) {
    // Columns of R = Ry(y) Rx(x) Rz(z):
    //   m[2][1] = -sin x;  m[2][0] = cos x sin y;  m[2][2] = cos x cos y
    //   m[0][1] = cos x sin z;  m[1][1] = cos x cos z
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sx = Clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: only y - z (or y + z) is defined; put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees360(x * RAD2DEG), WrapDegrees360(y * RAD2DEG), WrapDegrees360(z * RAD2DEG)};
}

Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    // The rotation matrix of glm::mat4_cast with each column scaled, term by term as it forms
    // them (the zero under each column too: its sign follows the scale's), built in place.
    const Quat& q = rotation;
    const float qxx = q.x * q.x;
    const float qyy = q.y * q.y;
    const float qzz = q.z * q.z;
    const float qxz = q.x * q.z;
    const float qxy = q.x * q.y;
    const float qyz = q.y * q.z;
    const float qwx = q.w * q.x;
    const float qwy = q.w * q.y;
    const float qwz = q.w * q.z;
    return Mat4(Vec4(1.0f - 2.0f * (qyy + qzz), 2.0f * (qxy + qwz), 2.0f * (qxz - qwy), 0.0f) * scale.x,
                Vec4(2.0f * (qxy - qwz), 1.0f - 2.0f * (qxx + qzz), 2.0f * (qyz + qwx), 0.0f) * scale.y,
                Vec4(2.0f * (qxz + qwy), 2.0f * (qyz - qwx), 1.0f - 2.0f * (qxx + qyy), 0.0f) * scale.z,
                Vec4(position, 1.0f));
}

float Clamp(float value, float lo, float hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float WrapDegrees360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    // Tiny negative values round to 360 above; keep the range half-open.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

float WrapDegrees180(float degrees) {
    float r = WrapDegrees360(degrees);
    if (r > 180.0f) r -= 360.0f;
    return r;
}

bool ApproxEqual(float a, float b, float eps) {
    return std::abs(a - b) <= eps;
}

bool ApproxEqual(const Vec3& a, const Vec3& b, float eps) {
    return ApproxEqual(a.x, b.x, eps) && ApproxEqual(a.y, b.y, eps) && ApproxEqual(a.z, b.z, eps);
}

bool ApproxEqual(const Quat& a, const Quat& b, float eps) {
    return std::abs(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) - 1.0f) <= eps;
}

} // namespace platform::math
