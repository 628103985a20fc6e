#pragma once
#include <type_traits>

namespace platform {

class RectTransform;

// One layout setting of a RectTransform (anchors, pivot, size) that reads and assigns like the
// plain value it holds and tells its element when an assignment changes it, bit for bit: the UI
// layout pass runs again only after something it reads has changed.
template <class T>
class RectField {
public:
    static_assert(std::is_trivially_copyable_v<T>);

    RectField(RectTransform& owner, const T& value) : _owner(&owner), _value(value) {}
    RectField(const RectField&) = delete;

    RectField& operator=(const T& value);
    // Copies the value only: the field stays with its own element.
    RectField& operator=(const RectField& other) {
        if (this != &other) *this = other._value;
        return *this;
    }

    operator const T&() const { return _value; }
    const T& Get() const { return _value; }

private:
    RectTransform* _owner;
    T _value;
};

} // namespace platform
