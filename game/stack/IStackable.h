#pragma once
// The interfaces of a collectable item and of a stack owner.
#include "platform/scene/Ref.h"

#include <vector>

namespace platform {
class GameObject;
class Transform;
} // namespace platform

namespace game {

class IComponent {
public:
    virtual ~IComponent() = default;
    // Named after the engine's own accessors, which a component implementing this forwards to.
    virtual platform::Transform& GetTransform() const = 0;
    virtual platform::GameObject& GetGameObject() const = 0;
};

class IStackable : public IComponent {
public:
    virtual void OnStacked() = 0;
    virtual void OnUnstacked() = 0;
};

class IStacker {
public:
    virtual ~IStacker() = default;
    virtual std::vector<platform::Ref<IStackable>>& Stacks() = 0;
    virtual void SetStacks(std::vector<platform::Ref<IStackable>> stacks) = 0;
    virtual platform::Ref<platform::Transform> StackHolder() const = 0;
    virtual void SetStackHolder(platform::Ref<platform::Transform> holder) = 0;
    virtual platform::Ref<platform::Transform> FollowTarget() const = 0;
    virtual void SetFollowTarget(platform::Ref<platform::Transform> target) = 0;
    virtual void Stack(IStackable* stackable) = 0;
    virtual void Unstack(IStackable* stackable) = 0;
    virtual void HandleStackMovement() = 0;
};

} // namespace game
