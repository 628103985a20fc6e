/*
 * Converts between world and screen for a perspective camera, and publishes the main one through a
 * slot in the world. The two screen conversions work from the transform, field of view and aspect
 * rather than from the matrices, so a change to the projection has to be made there as well. The
 * constraint at the end moves its object along with a source.
 */
#include "platform/scene/Camera.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {

Camera* Camera::Main(World& world) {
    // The slot is typed as a plain Component; the cast relies on SetMain having stored a Camera.
    return static_cast<Camera*>(world.MainCameraSlot().Get());
}

void Camera::SetMain() {
    GetWorld().MainCameraSlot() = Ref<Component>(this);
}

Mat4 Camera::ViewMatrix() const {
    // The camera looks along its +z with +x to its right; GL's view space looks along -z with +x
    // to the right, so only z flips. That is a mirror: triangles wound counter-clockwise in the
    // world come out clockwise on screen.
    const Transform& t = GetTransform();
    // Unit scale keeps the object's own scale out of the view.
    const Mat4 cameraToWorld = math::Compose(t.Position(), t.Rotation(), Vec3(1.0f));
    const Mat4 flip = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
    return flip * glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(fieldOfView * math::DEG2RAD, aspect, nearClip, farClip);
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint, Vec2 screenSize) const {
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    const float ndcX = screenSize.x > 0.0f ? (screenPoint.x / screenSize.x) * 2.0f - 1.0f : 0.0f;
    const float ndcY = screenSize.y > 0.0f ? (screenPoint.y / screenSize.y) * 2.0f - 1.0f : 0.0f;
    const float tanHalf = std::tan(fieldOfView * math::DEG2RAD * 0.5f);
    // On an 800 by 600 screen at 60 degrees, the point (800, 300) gives about (0.77, 0, 1).
    const Vec3 local(ndcX * tanHalf * aspect, ndcY * tanHalf, 1.0f);
    const Transform& t = GetTransform();
    Ray ray;
    ray.origin = t.Position();
    ray.direction = glm::normalize(t.Rotation() * local);
    return ray;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
    const Transform& t = GetTransform();
    const Vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    const float tanHalf = std::tan(fieldOfView * math::DEG2RAD * 0.5f);
    // At or behind the camera's plane the division would fail or mirror the point; callers can
    // tell by z not being positive.
    if (local.z <= 0.0f) return {0.0f, 0.0f, local.z};
    const float ndcX = local.x / (local.z * tanHalf * aspect);
    const float ndcY = local.y / (local.z * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * screenSize.x, (ndcY + 1.0f) * 0.5f * screenSize.y, local.z};
}

void PositionConstraint::Update() {
    // While the source yields null, the object stays where it is.
    if (Transform* s = source.Get()) GetTransform().SetPosition(s->Position() + offset);
}

} // namespace platform
