#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/ObjectMemory.h"

#include <cstdint>
#include <vector>

namespace platform {

class GameObject;

// Placement of one game object: local position, rotation and scale relative to its parent, and
// the ordered list of its children. World placement is cached and recomputed only when this
// transform or an ancestor changed.
class Transform final : public Object {
public:
    // The children list lives in the world's object memory when there is one.
    using ChildList = std::vector<Transform*, ObjectAllocator<Transform*>>;

    explicit Transform(GameObject& owner, ObjectMemory* memory = nullptr)
        : _gameObject(&owner), _children(ObjectAllocator<Transform*>(memory)) {}

    GameObject& GetGameObject() const { return *_gameObject; }

    // Local placement.
    const Vec3& LocalPosition() const { return _localPosition; }
    const Quat& LocalRotation() const { return _localRotation; }
    const Vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 LocalEulerAngles() const { return math::ToEuler(_localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::FromEuler(degrees)); }

    // World placement.
    Vec3 Position() const { return Vec3(LocalToWorld()[3]); }
    Quat Rotation() const {
        Refresh();
        return _worldRotation;
    }
    // The world scale as far as a scale can express it (exact without rotated non-uniform scale).
    Vec3 LossyScale() const { return _parent == nullptr ? _localScale : _parent->LossyScale() * _localScale; }
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::FromEuler(degrees)); }
    const Mat4& LocalToWorld() const {
        Refresh();
        return _localToWorld;
    }
    // Inverted once per change of the world matrix, however often it is asked for.
    const Mat4& WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    // Child at index i, or nullptr when there is none.
    Transform* Child(int i) const;
    const ChildList& Children() const { return _children; }
    int SiblingIndex() const;
    // Re-parents (nullptr makes a root). keepWorld keeps the world position, rotation and scale.
    void SetParent(Transform* parent, bool keepWorld = true);
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

private:
    friend class World;
    friend class PhysicsWorld;
    friend class UiSystem;
    // How much of the cached world placement is out of date. Ordered: a transform is at least as
    // stale as its parent.
    enum class Stale : uint8_t {
        NONE,
        TRANSLATION, // only the translation column: the local or an ancestor's position moved
        ALL,
    };
    void MarkDirty(Stale level);
    // Tells the physics that the colliders of this subtree may have moved.
    void NotifyPhysics();
    // Reads of a fresh placement, by far the most common, cost a test.
    void Refresh() const {
        if (_stale != Stale::NONE) RefreshStale();
    }
    void RefreshStale() const;
    // The rotation and scale columns of _localToWorld still hold after translations moved.
    bool ColumnsHold() const;
    uint8_t TranslationSigns() const;
    static uint8_t SignsOf(const Vec4& translation);
    // The rotation and scale columns too: they changed, or the parent's signs did.
    void RefreshColumns(const Mat4* parentToWorld) const;
    void RefreshAll(const Mat4* parentToWorld) const;
    void RefreshTranslation(const Mat4* parentToWorld) const;
    void DetachFromParent();
    // Counts colliders joining or leaving this subtree on this transform and each ancestor.
    void AddColliders(uint32_t count);
    void RemoveColliders(uint32_t count);
    // A child with colliders leaves this transform or loses them: it no longer counts as marked.
    void ForgetMarkedChild(const Transform& child);

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    ChildList _children;
    Vec3 _localPosition{0.0f};
    Quat _localRotation = math::Identity();
    Vec3 _localScale{1.0f};

    // Cache; a stale transform implies descendants at least as stale.
    mutable Stale _stale = Stale::ALL;
    // Every descendant is at least this stale (a marked subtree need not be walked again). A
    // refresh clears it on the parent; marking a subtree walks all of it before setting it.
    mutable Stale _descendantsStale = Stale::NONE;
    // The sign bits of the translation column of _localToWorld, or NOT_FINITE, worked out when a
    // child first asks after a refresh (SIGNS_UNKNOWN until then); and the parent's as they were
    // when the rotation and scale columns were last worked out. Those columns add the parent's
    // translation times a zero, whose sign can decide the sign of a zero result: a translation
    // that moves without changing signs leaves them bit for bit as they are.
    static constexpr uint8_t NOT_FINITE = 0x10; // an infinity or a NaN times zero is a NaN
    static constexpr uint8_t SIGNS_UNKNOWN = 0x20;
    mutable uint8_t _translationSigns = SIGNS_UNKNOWN;
    mutable uint8_t _parentSignsUsed = 0;
    mutable bool _inverseStale = true; // _worldToLocal is not the inverse of _localToWorld
    mutable Mat4 _localToWorld{1.0f};
    mutable Mat4 _worldToLocal{1.0f};
    mutable Quat _worldRotation = math::Identity();

    uint64_t _physicsStep = 0; // the physics step whose refresh this subtree is marked for
    // Times the rotation and scale columns and the world rotation were worked out. While it stays,
    // so do they and the lossy scale: a change of a rotation, a scale or a parent here or above
    // leaves this transform wholly stale, and its next refresh works them out again.
    mutable uint32_t _columnsBuilt = 0;
    // Colliders registered with the physics on this object and below it: a moved subtree with
    // none is not walked for them.
    uint32_t _collidersBelow = 0;
    // Direct children with colliders below them, and how many of them were marked for the physics
    // step _markedChildrenStep while under this transform (never more than are still here with
    // colliders): when every one of them is, a move of this transform need not look at its
    // children. A holder of many moving children is marked after each of them moved.
    uint32_t _childrenWithColliders = 0;
    uint32_t _markedChildren = 0;
    uint64_t _markedChildrenStep = 0;
    // The UI layout walk that last reached this transform (0: none): a move of a rectangle on its
    // list marks the layout for the next pass, and a change of the hierarchy here makes that walk
    // again. Set by the walk, which reads the hierarchy only.
    mutable uint32_t _layoutListing = 0;
    mutable uint32_t _layoutEntry = 0; // its place on that list
};

} // namespace platform
