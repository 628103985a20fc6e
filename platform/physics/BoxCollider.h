#pragma once
#include "platform/core/Math.h"
#include "platform/physics/ColliderField.h"
#include "platform/physics/OrientedBox.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <cstdint>

namespace platform {

// A box on its object: centre and size in the object's local space; a trigger volume when
// isTrigger is set. It takes part in contacts while it is enabled and its object is active; the
// world's PhysicsWorld knows it from OnCreate to OnDestroy. The fields may change at any time;
// the next physics step sees the change. They assign and convert like plain values; Get() reads
// one where a conversion does not happen by itself (`size.Get().x`, a template argument).
class BoxCollider final : public Component {
public:
    ColliderField<Vec3> center{*this, Vec3(0.0f)};
    ColliderField<Vec3> size{*this, Vec3(1.0f)};
    ColliderField<bool> isTrigger{*this, false};

    void OnCreate() override;
    void OnEnable() override;
    // Ends the collider's contacts without exit notices (also when its object is deactivated).
    void OnDisable() override;
    // Ends the collider's contacts without notices.
    void OnDestroy() override;

    // The box in world space under the object's current transform (the physics uses exactly this).
    OrientedBox WorldBox() const;
    static OrientedBox WorldBox(const Transform& transform, const Vec3& center, const Vec3& size);

private:
    friend class PhysicsWorld;
    template <class T>
    friend class ColliderField;
    static constexpr uint32_t NO_PROXY = 0xffffffffu;

    // A field changed: the next step refreshes this collider.
    void Changed();

    uint32_t _proxy = NO_PROXY;
};

template <class T>
ColliderField<T>& ColliderField<T>::operator=(const T& value) {
    _value = value;
    _owner->Changed();
    return *this;
}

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
