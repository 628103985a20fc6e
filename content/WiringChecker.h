#pragma once
// Collects the wiring faults of a scene, one line each, naming the object (by its path in the
// scene), the component's field and what is wrong with it.
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Ref.h"

#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

namespace content {

// "Root/Parent/Object" for an object of the scene.
std::string PathOf(const platform::GameObject& object);

class WiringChecker {
public:
    // Every line starts with the prefix (what is being checked, when not the scene itself).
    explicit WiringChecker(std::string prefix = {}) : _prefix(std::move(prefix)) {}

    void Problem(const platform::GameObject& object, const std::string& what);
    void Problem(const std::string& what);

    // A reference that must be set and alive; returns its target or nullptr.
    template <class T>
    T* Ref(const platform::GameObject& at, const char* field, const platform::Ref<T>& ref) {
        if (!ref.IsSet()) {
            Problem(at, std::string(field) + " is not set");
        } else if (!ref) {
            Problem(at, std::string(field) + " refers to a destroyed object");
        }
        return ref.Get();
    }
    void Template(const platform::GameObject& at, const char* field, const platform::ObjectTemplate& recipe);
    template <class T>
    void Shared(const platform::GameObject& at, const char* field, const std::shared_ptr<T>& asset) {
        if (!asset) Problem(at, std::string(field) + " is not set");
    }
    // A component the game looks up on a referenced object.
    template <class C>
    C* Needs(const platform::GameObject& at, const platform::GameObject* object, const char* field,
             const char* component) {
        if (object == nullptr) return nullptr;
        C* found = object->GetComponent<C>();
        if (found == nullptr) Problem(at, fmt::format("{} ('{}') has no {}", field, object->name, component));
        return found;
    }
    // A trigger volume on the object itself, for a component that reacts to what enters it.
    void Trigger(const platform::GameObject& at, const char* component);
    // A child the game reaches by its index.
    void Child(const platform::GameObject& at, const platform::GameObject* object, int index,
               const char* what);

    std::vector<std::string>& Problems() { return _problems; }

private:
    std::string _prefix;
    std::vector<std::string> _problems;
};

} // namespace content
