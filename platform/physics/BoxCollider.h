#pragma once
#include "platform/core/Math.h"
#include "platform/physics/OrientedBox.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <cstdint>

namespace platform {

// A box on its object: centre and size in the object's local space; a trigger volume when
// isTrigger is set. It takes part in contacts while it is enabled and its object is active; the
// world's PhysicsWorld knows it from OnCreate to OnDestroy. The fields may change at any time;
// the next physics step sees the change.
class BoxCollider final : public Component {
public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    bool isTrigger = false;

    void OnCreate() override;
    // Ends the collider's contacts without exit notices (also when its object is deactivated).
    void OnDisable() override;
    // Ends the collider's contacts without notices.
    void OnDestroy() override;

    // The box in world space under the object's current transform (the physics uses exactly this).
    OrientedBox WorldBox() const;
    static OrientedBox WorldBox(const Transform& transform, const Vec3& center, const Vec3& size);

private:
    friend class PhysicsWorld;
    static constexpr uint32_t NO_PROXY = 0xffffffffu;
    uint32_t _proxy = NO_PROXY;
};

inline OrientedBox BoxCollider::WorldBox(const Transform& transform, const Vec3& center, const Vec3& size) {
    // Without a parent the local pose is the world pose, and its world matrix need not be built.
    if (transform.Parent() == nullptr) {
        return OrientedBox::FromPose(transform.LocalPosition(), transform.LocalRotation(),
                                     transform.LocalScale(), center, size);
    }
    return OrientedBox::FromPlacement(transform.LocalToWorld(), transform.Rotation(), transform.LossyScale(),
                                      center, size);
}

} // namespace platform
