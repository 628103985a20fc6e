#pragma once
#include <functional>
#include <memory>
#include <string>

namespace platform {

class GameObject;
class World;

// A recipe that builds an object tree in a world and returns its root. Copies share the recipe.
class ObjectTemplate {
public:
    using Recipe = std::function<GameObject&(World&)>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Recipe recipe)
        : _name(std::move(name)), _recipe(std::make_shared<const Recipe>(std::move(recipe))) {}

    bool IsSet() const { return _recipe != nullptr; }
    explicit operator bool() const { return IsSet(); }
    const std::string& Name() const { return _name; }

private:
    friend class World;
    std::string _name;
    std::shared_ptr<const Recipe> _recipe;
};

} // namespace platform
