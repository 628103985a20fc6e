#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace platform {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f}; // unit length
};

// A perspective camera looking along its own +z. The world's main camera is the one published
// with SetMain (the scene builder does it).
class Camera final : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;

    static Camera* Main(World& world);
    void SetMain();

    Mat4 ViewMatrix() const;
    // Right-handed clip space for the renderer (x right, y up, looking down -z in view space is
    // handled by the view matrix flip).
    Mat4 ProjectionMatrix(float aspect) const;
    // Ray from the camera through a screen point (pixels, origin bottom-left).
    Ray ScreenPointToRay(Vec2 screenPoint, Vec2 screenSize) const;
    // Screen point (pixels, origin bottom-left) of a world point; z is the depth along the view.
    Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const;
};

// Keeps its object at the source's world position plus an offset, every frame while enabled.
class PositionConstraint final : public Component {
public:
    Ref<Transform> source;
    Vec3 offset{0.0f};

    void Update() override;
};

} // namespace platform
