/*
 * Keeps local position, rotation and scale as the source and builds world matrices on demand. The
 * setters store the local value, mark this transform and its descendants stale and tell physics; a
 * later refresh brings the parent up to date first, then rebuilds the whole matrix or just its
 * translation column. World setters convert through the parent and end in the local ones. The rest
 * keeps the tree: child lists, and collider counts carried up through the ancestors, which
 * SetParent moves along with the subtree.
 */
#include "platform/scene/Transform.h"

#include "platform/core/Assert.h"
#include "platform/core/SameBits.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void Transform::SetLocalPosition(const Vec3& p) {
    _localPosition = p;
    MarkDirty(Stale::TRANSLATION);
    NotifyPhysics();
    if (_layoutListing != 0) _gameObject->GetWorld().Ui().LocalMoved(_layoutListing, _layoutEntry);
}

void Transform::SetLocalRotation(const Quat& q) {
    _localRotation = glm::normalize(q);
    MarkDirty(Stale::ALL);
    NotifyPhysics();
}

void Transform::SetLocalScale(const Vec3& s) {
    _localScale = s;
    MarkDirty(Stale::ALL);
    NotifyPhysics();
}

// Staleness only rises here; a refresh lowers it. _descendantsStale is a level that the whole
// subtree below has at least reached, so a parent that is moved, read alone and moved again marks
// only itself the second time.
void Transform::MarkDirty(Stale level) {
    if (_stale >= level) return; // the invariant says the descendants are stale already
    _stale = level;
    if (_descendantsStale >= level) return;
    for (Transform* child : _children)
        child->MarkDirty(level);
    _descendantsStale = level;
}

void Transform::NotifyPhysics() {
    _gameObject->GetWorld().Physics().TransformChanged(*this);
}

void Transform::RefreshStale() const {
    const Mat4* parentToWorld = nullptr;
    if (_parent != nullptr) {
        parentToWorld = &_parent->LocalToWorld();
        // Without this the parent's next MarkDirty could stop early and leave this transform with
        // an old matrix.
        _parent->_descendantsStale = Stale::NONE; // this one is fresh now
    }
    if (_stale == Stale::TRANSLATION && ColumnsHold()) {
        RefreshTranslation(parentToWorld);
    } else {
        RefreshColumns(parentToWorld);
    }
    _translationSigns = SIGNS_UNKNOWN;
    _stale = Stale::NONE;
    _inverseStale = true;
}

// Reached with a stale level of ALL, when the descendants are marked ALL too, or with TRANSLATION
// when the kept columns cannot be reused.
void Transform::RefreshColumns(const Mat4* parentToWorld) const {
    if (_stale == Stale::ALL) {
        RefreshAll(parentToWorld);
        return;
    }
    // The descendants were marked for their translations only, trusting these columns.
    const Mat4 before = _localToWorld;
    RefreshAll(parentToWorld);
    if (!SameBits(before[0], _localToWorld[0]) || !SameBits(before[1], _localToWorld[1]) ||
        !SameBits(before[2], _localToWorld[2])) {
        // A changed column reaches every matrix below, so the children are raised from TRANSLATION
        // to ALL.
        for (Transform* child : _children)
            child->MarkDirty(Stale::ALL);
    }
}

// Whether the first three columns would come out bit for bit the same if rebuilt. The parent's
// translation enters them multiplied by zero, which can still settle the sign of a zero: -0 plus 5
// * 0 is +0, but -0 plus -5 * 0 is -0. So the signs must match those of the last build, and values
// that are not finite rule reuse out.
bool Transform::ColumnsHold() const {
    if ((_parentSignsUsed & NOT_FINITE) != 0) return false;
    return _parent == nullptr || _parent->TranslationSigns() == _parentSignsUsed;
}

uint8_t Transform::SignsOf(const Vec4& t) {
    // From the bits, without branches: this runs on many refreshes.
    constexpr uint32_t EXPONENT = 0x7f800000u;
    uint32_t b[4];
    std::memcpy(b, &t, sizeof b);
    // One bit per component, x lowest: (-1, 2, -3, 1) gives 1 + 4 = 5.
    const uint32_t signs = (b[0] >> 31) | ((b[1] >> 31) << 1) | ((b[2] >> 31) << 2) | ((b[3] >> 31) << 3);
    const bool notFinite = ((b[0] & EXPONENT) == EXPONENT) | ((b[1] & EXPONENT) == EXPONENT) |
                           ((b[2] & EXPONENT) == EXPONENT) | ((b[3] & EXPONENT) == EXPONENT);
    return notFinite ? NOT_FINITE : static_cast<uint8_t>(signs);
}

// Reads the matrix as it stands, so it must be fresh; RefreshStale asks for the parent's matrix
// before its signs are used.
uint8_t Transform::TranslationSigns() const {
    if (_translationSigns == SIGNS_UNKNOWN) _translationSigns = SignsOf(_localToWorld[3]);
    return _translationSigns;
}

void Transform::RefreshAll(const Mat4* parentToWorld) const {
    ++_columnsBuilt;
    const Mat4 local = math::Compose(_localPosition, _localRotation, _localScale);
    if (parentToWorld != nullptr) {
        _localToWorld = *parentToWorld * local;
        // Built from the rotations rather than taken out of the matrix, so scale does not enter
        // it; normalizing keeps rounding from piling up down the tree.
        _worldRotation = glm::normalize(_parent->Rotation() * _localRotation);
        _parentSignsUsed = _parent->TranslationSigns();
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
        _parentSignsUsed = 0;
    }
    // A scale that is not finite makes the zero below each column a NaN, which the parent's
    // translation then takes part in.
    if (!Finite(_localScale)) _parentSignsUsed = NOT_FINITE;
}

void Transform::RefreshTranslation(const Mat4* parentToWorld) const {
    // The last column of the product RefreshAll forms, term by term in the same order.
    const Vec4 local(_localPosition, 1.0f);
    if (parentToWorld != nullptr) {
        const Mat4& m = *parentToWorld;
        _localToWorld[3] = m[0] * local[0] + m[1] * local[1] + m[2] * local[2] + m[3] * local[3];
    } else {
        _localToWorld[3] = local;
    }
}

const Mat4& Transform::WorldToLocal() const {
    Refresh();
    // The inverse is worked out on the first request after a refresh, so transforms that are only
    // moved never pay for it.
    if (_inverseStale) {
        _worldToLocal = glm::inverse(_localToWorld);
        _inverseStale = false;
    }
    return _worldToLocal;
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
        // World rotation is parent times local, so the parent's inverse goes on the left.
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

// A transform counts as a child of itself, which lets the check in SetParent also refuse a
// transform as its own parent.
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

// _collidersBelow counts colliders on this transform and below; _childrenWithColliders counts
// direct children whose own count is not zero. Adding 2 to a leaf under an empty parent gives both
// a count of 2 and the parent one such child.
void Transform::AddColliders(uint32_t count) {
    if (count == 0) return;
    for (Transform* t = this; t != nullptr; t = t->_parent) {
        // Tested before the count is raised, since only a step up from zero makes a new child with
        // colliders.
        if (t->_collidersBelow == 0 && t->_parent != nullptr) ++t->_parent->_childrenWithColliders;
        t->_collidersBelow += count;
    }
}

void Transform::RemoveColliders(uint32_t count) {
    if (count == 0) return;
    for (Transform* t = this; t != nullptr; t = t->_parent) {
        BAKELINE_ASSERT(t->_collidersBelow >= count,
                        "collider count of '" + t->_gameObject->name + "' below zero");
        t->_collidersBelow -= count;
        if (t->_collidersBelow == 0 && t->_parent != nullptr) {
            --t->_parent->_childrenWithColliders;
            t->_parent->ForgetMarkedChild(*t);
        }
    }
}

void Transform::ForgetMarkedChild(const Transform& child) {
    // A child marked under another parent in the same step was not counted here; taking one off
    // too many only makes the next move look at the children again.
    if (child._physicsStep == _markedChildrenStep && _markedChildren > 0) --_markedChildren;
}

// Takes this subtree's colliders off the old ancestors but leaves its own _collidersBelow alone,
// so that SetParent can add the same number to the new ones.
void Transform::DetachFromParent() {
    if (_parent == nullptr) return;
    if (_collidersBelow > 0) {
        // Done by hand because RemoveColliders starts at the parent, and this transform's own
        // count never drops to zero.
        --_parent->_childrenWithColliders;
        _parent->ForgetMarkedChild(*this);
        _parent->RemoveColliders(_collidersBelow);
    }
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    BAKELINE_ASSERT(parent == nullptr || !parent->IsChildOf(*this),
                    "SetParent would make '" + _gameObject->name + "' its own ancestor");
    // Read before detaching, while the old parent still shapes them.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    Transform* const oldParent = _parent;
    DetachFromParent();
    if (parent != nullptr) {
        _parent = parent;
        parent->_children.push_back(this);
        if (_collidersBelow > 0) {
            // The counterpart of the step in DetachFromParent: AddColliders starts at the new
            // parent and cannot see this link.
            ++parent->_childrenWithColliders;
            parent->AddColliders(_collidersBelow);
        }
    }
    _stale = Stale::NONE; // force MarkDirty to walk the subtree
    MarkDirty(Stale::ALL);
    NotifyPhysics();

    if (keepWorld) {
        const Vec3 parentScale = parent != nullptr ? parent->LossyScale() : Vec3(1.0f);
        // A world scale of 2 under a parent scale of 4 becomes a local 0.5; an axis the parent
        // flattens to zero gets 0 instead of a division by zero.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)});
        SetRotation(worldRotation);
        SetPosition(worldPosition);
    }
    // Told last, when the links, the counts and any kept world pose are in place.
    _gameObject->GetWorld().OnParentChanged(*_gameObject, oldParent);
}

} // namespace platform
