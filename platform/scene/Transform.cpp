#include "platform/scene/Transform.h"

#include "platform/core/Assert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace platform {

void Transform::SetLocalPosition(const Vec3& p) {
    _localPosition = p;
    MarkDirty();
    NotifyPhysics();
    if (_layoutListing != 0) _gameObject->GetWorld().Ui().LocalMoved(_layoutListing, _layoutEntry);
}

void Transform::SetLocalRotation(const Quat& q) {
    _localRotation = glm::normalize(q);
    MarkDirty();
    NotifyPhysics();
}

void Transform::SetLocalScale(const Vec3& s) {
    _localScale = s;
    MarkDirty();
    NotifyPhysics();
}

void Transform::MarkDirty() {
    if (_dirty) return; // the invariant says the descendants are dirty already
    _dirty = true;
    for (Transform* child : _children)
        child->MarkDirty();
}

void Transform::NotifyPhysics() {
    _gameObject->GetWorld().Physics().TransformChanged(*this);
}

void Transform::Refresh() const {
    if (!_dirty) return;
    const Mat4 local = math::Compose(_localPosition, _localRotation, _localScale);
    if (_parent != nullptr) {
        _localToWorld = _parent->LocalToWorld() * local;
        _worldRotation = glm::normalize(_parent->Rotation() * _localRotation);
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _dirty = false;
    _inverseStale = true;
}

const Mat4& Transform::LocalToWorld() const {
    Refresh();
    return _localToWorld;
}

const Mat4& Transform::WorldToLocal() const {
    Refresh();
    if (_inverseStale) {
        _worldToLocal = glm::inverse(_localToWorld);
        _inverseStale = false;
    }
    return _worldToLocal;
}

Vec3 Transform::Position() const {
    return Vec3(LocalToWorld()[3]);
}

Quat Transform::Rotation() const {
    Refresh();
    return _worldRotation;
}

Vec3 Transform::LossyScale() const {
    if (_parent == nullptr) return _localScale;
    return _parent->LossyScale() * _localScale;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(WorldToLocal() * Vec4(world, 1.0f));
}

void Transform::SetPosition(const Vec3& p) {
    if (_parent == nullptr) {
        SetLocalPosition(p);
    } else {
        SetLocalPosition(_parent->InverseTransformPoint(p));
    }
}

void Transform::SetRotation(const Quat& q) {
    if (_parent == nullptr) {
        SetLocalRotation(q);
    } else {
        SetLocalRotation(glm::inverse(_parent->Rotation()) * q);
    }
}

Transform* Transform::Child(int i) const {
    if (i < 0 || i >= ChildCount()) return nullptr;
    return _children[static_cast<size_t>(i)];
}

int Transform::SiblingIndex() const {
    if (_parent == nullptr) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent != nullptr)
        t = t->_parent;
    return *t;
}

void Transform::AddColliders(uint32_t count) {
    for (Transform* t = this; t != nullptr; t = t->_parent)
        t->_collidersBelow += count;
}

void Transform::RemoveColliders(uint32_t count) {
    for (Transform* t = this; t != nullptr; t = t->_parent) {
        BAKELINE_ASSERT(t->_collidersBelow >= count,
                        "collider count of '" + t->_gameObject->name + "' below zero");
        t->_collidersBelow -= count;
    }
}

void Transform::DetachFromParent() {
    if (_parent == nullptr) return;
    if (_collidersBelow > 0) _parent->RemoveColliders(_collidersBelow);
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    BAKELINE_ASSERT(parent == nullptr || !parent->IsChildOf(*this),
                    "SetParent would make '" + _gameObject->name + "' its own ancestor");
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    Transform* const oldParent = _parent;
    DetachFromParent();
    if (parent != nullptr) {
        _parent = parent;
        parent->_children.push_back(this);
        if (_collidersBelow > 0) parent->AddColliders(_collidersBelow);
    }
    _dirty = false; // force MarkDirty to walk the subtree
    MarkDirty();
    NotifyPhysics();

    if (keepWorld) {
        const Vec3 parentScale = parent != nullptr ? parent->LossyScale() : Vec3(1.0f);
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)});
        SetRotation(worldRotation);
        SetPosition(worldPosition);
    }
    _gameObject->GetWorld().OnParentChanged(*_gameObject, oldParent);
}

} // namespace platform
