#pragma once
#include "game/stack/IStackable.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

#include <string_view>

namespace platform {
class BoxCollider;
}

namespace game {

// A collectable item. Its kind is which of its child objects is active: six model slots (the
// starting look, flour, dough, the first cake form, the king cake, the second cake form) and, in
// the two cake forms, the topping slots. It also reacts on its own to the tagged volumes its
// collider enters: ingredient gates change its look and pay the level, hazards and sell volumes
// give their feedback (taking the item off the stack is the track objects' business).
class StackableCube final : public platform::Component, public IStackable {
public:
    static constexpr float SCALE_MULTIPLIER = 0.2f;
    static constexpr float SCALE_DURATION = 0.5f;
    static constexpr float JUMP_RADIUS = 5.0f;

    platform::ObjectTemplate numPrefab;
    platform::ObjectTemplate numPrefabMinus;
    platform::ObjectTemplate fxDestroyObjStatic;
    platform::ObjectTemplate zerna;
    platform::ObjectTemplate miska;
    platform::ObjectTemplate addMoney6;

    // The first collider on the item or its active descendants, cached.
    platform::BoxCollider* Collider();

    void OnStacked() override;
    void OnUnstacked() override;

    bool IsSold() const { return sell; }

    // An item destroyed while stacked leaves the stack at once, without a drop.
    void OnDestroy() override;

    // Dispatch on the exact tag of the volume entered; any other tag does nothing. It runs
    // whether or not the item is stacked, and also while the component is disabled.
    void OnTriggerEnter(platform::BoxCollider& other) override;

    // The item interface's accessors; the same as the component's own.
    platform::Transform& GetTransform() const override { return Component::GetTransform(); }
    platform::GameObject& GetGameObject() const override { return Component::GetGameObject(); }

private:
    platform::Tween StartPunch(platform::Vec3 amplitude, float duration);
    // Ingredient gates (StackableCubeGates.cpp). False when the tag is not a gate's.
    bool PassIngredientGate(platform::GameObject& gate);
    // Hazards, the hand and sell volumes.
    void ReactToHazard(platform::BoxCollider& other);
    void SeizedByHand(const platform::Vec3& at);
    void HitDynamicObstacle(const platform::Vec3& at);
    void HitStaticObstacle(const platform::Vec3& at);
    void PassSellVolume();
    // The destruction effect, spawned as a root 0.8 above the point.
    platform::GameObject& SpawnDestructionEffect(const platform::Vec3& at);
    // Spawns a pop-up as a root at the point, swells it to 1.7 and settles it at 1.1 (0.1 s each),
    // and destroys it after lifetime seconds.
    void SpawnPopUp(const platform::ObjectTemplate& popUp, std::string_view field, const platform::Vec3& at,
                    float lifetime);
    // Spawns one of the item's templates, failing loudly when the scene left the field empty.
    platform::GameObject& Spawn(const platform::ObjectTemplate& recipe, std::string_view field);

    platform::Ref<platform::BoxCollider> collider;
    platform::Tween scaleTween;
    // The scale the item rests at between punches.
    platform::Vec3 _restScale{1.0f};
    bool sell = false;
};

} // namespace game
