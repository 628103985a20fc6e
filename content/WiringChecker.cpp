/*
 * Each check appends a line to one shared list when it fails and carries on, so a single pass
 * gathers every fault it meets. Lines are the prefix, the object's path and the fault.
 */
#include "content/WiringChecker.h"

#include "platform/physics/BoxCollider.h"

namespace content {

// Walks from the object up to the root, putting each parent's name in front: "Object", then
// "Parent/Object", then "Root/Parent/Object".
std::string PathOf(const platform::GameObject& object) {
    std::string path = object.name;
    for (const platform::Transform* t = object.GetTransform().Parent(); t != nullptr; t = t->Parent())
        path.insert(0, t->GetGameObject().name + "/");
    return path;
}

void WiringChecker::Problem(const platform::GameObject& object, const std::string& what) {
    _problems.push_back(_prefix + PathOf(object) + ": " + what);
}

void WiringChecker::Problem(const std::string& what) {
    _problems.push_back(_prefix + what);
}

void WiringChecker::Template(const platform::GameObject& at, const char* field,
                             const platform::ObjectTemplate& recipe) {
    if (!recipe.IsSet()) Problem(at, std::string(field) + " is not set");
}

// A box that is present but not a trigger is reported with the same line as a missing one.
void WiringChecker::Trigger(const platform::GameObject& at, const char* component) {
    const platform::BoxCollider* box = at.GetComponent<platform::BoxCollider>();
    if (box == nullptr || !box->isTrigger)
        Problem(at, fmt::format("{} needs a trigger BoxCollider on its own object", component));
}

// A null object adds no line here; Ref is the check that reports an unset reference.
void WiringChecker::Child(const platform::GameObject& at, const platform::GameObject* object, int index,
                          const char* what) {
    if (object != nullptr && object->Child(index) == nullptr)
        Problem(at, fmt::format("{} ('{}') has no child {}", what, object->name, index));
}

} // namespace content
