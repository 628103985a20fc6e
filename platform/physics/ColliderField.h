#pragma once

namespace platform {

class BoxCollider;

// One setting of a box collider (centre, size, trigger flag) that reads and assigns like the
// plain value it holds, and tells its collider when it is assigned: the physics refreshes only the
// colliders that changed instead of comparing every setting of every collider on every step.
template <class T>
class ColliderField {
public:
    ColliderField(BoxCollider& owner, const T& value) : _owner(&owner), _value(value) {}
    ColliderField(const ColliderField&) = delete;

    ColliderField& operator=(const T& value);
    // Copies the value only: the field stays with its own collider.
    ColliderField& operator=(const ColliderField& other) {
        if (this != &other) *this = other._value;
        return *this;
    }

    operator const T&() const { return _value; }
    const T& Get() const { return _value; }

private:
    BoxCollider* _owner;
    T _value;
};

} // namespace platform
