#pragma once
// Math conventions of the engine: +x right, +y up, +z forward (the run direction).
// Euler angles are in degrees and apply z first, then x, then y (R = Ry * Rx * Rz).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;

inline Quat Identity() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Rotation from Euler angles in degrees, applied z, then x, then y.
Quat FromEuler(const Vec3& degrees);
// Euler angles in degrees of a rotation, each in [0, 360); the inverse of FromEuler.
Vec3 ToEuler(const Quat& rotation);

// Translation * rotation * scale.
Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale);

float Clamp(float value, float lo, float hi);
float Clamp01(float value);
// Wraps an angle in degrees to [0, 360).
float WrapDegrees360(float degrees);
// Wraps an angle difference in degrees to (-180, 180].
float WrapDegrees180(float degrees);

bool ApproxEqual(float a, float b, float eps = 1e-4f);
bool ApproxEqual(const Vec3& a, const Vec3& b, float eps = 1e-4f);
// Same rotation (q and -q are the same rotation).
bool ApproxEqual(const Quat& a, const Quat& b, float eps = 1e-4f);

} // namespace math
} // namespace platform
