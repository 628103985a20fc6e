// The ingredient gates: the item's change of look at a tagged gate, what it pays, and the effects.
#include "game/Tags.h"
#include "game/feedback/Effects.h"
#include "game/feedback/SoundManager.h"
#include "game/stack/StackableCube.h"
#include "game/stack/Stacker.h"
#include "platform/core/Assert.h"
#include "platform/feedback/Haptics.h"
#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"

#include <fmt/format.h>
#include <string>
#include <string_view>

namespace game {

using platform::HapticPreset;
using platform::Vec3;

namespace {

// A model slot (child `model` of the item) or, with topping >= 0, a topping slot (child `topping`
// of that model slot).
struct Slot {
    int model = -1;
    int topping = -1;
};
constexpr Slot NO_SLOT{};

enum class PopUp { Gain2, Gain6 };
enum class Extra { None, FlourEffect, DoughStage2, CakeEffect };

// One row of the rule table: the first row of a tag whose condition holds applies.
struct GateRule {
    const char* tag;
    Slot when;               // must be active (for a topping: its cake form too)
    bool needsCreamOrCherry; // and one of the cream or cherry toppings of that cake form
    Slot off;
    Slot on;
    int32_t money;
    HapticPreset haptic;
    PopUp popUp;
    Extra extra;
};

constexpr HapticPreset SOFT = HapticPreset::SoftImpact;
constexpr HapticPreset HEAVY = HapticPreset::HeavyImpact;

constexpr GateRule GATE_RULES[] = {
    {tags::FLOUR, {0}, false, {0}, {1}, 2, SOFT, PopUp::Gain2, Extra::FlourEffect},
    {tags::DOUGH, {1}, false, {1}, {2}, 2, SOFT, PopUp::Gain2, Extra::DoughStage2},
    {tags::CAKE, {2}, false, {2}, {3}, 2, SOFT, PopUp::Gain2, Extra::CakeEffect},
    {tags::CAKE2, {2}, false, {2}, {5}, 2, SOFT, PopUp::Gain2, Extra::CakeEffect},
    {tags::KING_CAKE, {3}, false, {3}, {4}, 6, HEAVY, PopUp::Gain6, Extra::None},
    {tags::KING_CAKE, {5}, false, {5}, {4}, 6, HEAVY, PopUp::Gain6, Extra::None},
    {tags::CREAM, {3}, false, NO_SLOT, {3, 2}, 2, SOFT, PopUp::Gain2, Extra::None},
    {tags::CREAM, {5}, false, NO_SLOT, {5, 2}, 2, SOFT, PopUp::Gain2, Extra::None},
    {tags::CREAM2, {3}, false, NO_SLOT, {3, 5}, 2, SOFT, PopUp::Gain2, Extra::None},
    {tags::CREAM2, {5}, false, NO_SLOT, {5, 5}, 2, SOFT, PopUp::Gain2, Extra::None},
    {tags::CHERRY, {3, 2}, false, {3, 2}, {3, 0}, 2, SOFT, PopUp::Gain2, Extra::None},
    {tags::CHERRY, {3, 5}, false, {3, 5}, {3, 6}, 2, SOFT, PopUp::Gain2, Extra::None},
    {tags::CHERRY, {5, 2}, false, {5, 2}, {5, 0}, 2, SOFT, PopUp::Gain2, Extra::None},
    {tags::CHERRY, {5, 5}, false, {5, 5}, {5, 6}, 2, SOFT, PopUp::Gain2, Extra::None},
    {tags::CHOCOLATE, {3}, true, NO_SLOT, {3, 3}, 2, SOFT, PopUp::Gain2, Extra::None},
    {tags::CHOCOLATE, {5}, true, NO_SLOT, {5, 3}, 2, SOFT, PopUp::Gain2, Extra::None},
};

// The toppings that let a cake take chocolate: the two creams and the cherries that replace them.
constexpr int CREAM_OR_CHERRY_TOPPINGS[] = {2, 5, 0, 6};

// A gate tag with its length worked out once.
struct GateTag {
    const char* tag;
    std::string_view text;
};
constexpr GateTag Named(const char* tag) {
    return {tag, tag};
}
constexpr GateTag GATE_TAGS[] = {Named(tags::FLOUR),  Named(tags::DOUGH),     Named(tags::CAKE),
                                 Named(tags::CAKE2),  Named(tags::KING_CAKE), Named(tags::CREAM),
                                 Named(tags::CREAM2), Named(tags::CHERRY),    Named(tags::CHOCOLATE)};

const Vec3 GAIN_POPUP_OFFSET{1.6f, 1.4f, -1.0f};
constexpr float GAIN_POPUP_LIFETIME = 0.3f;
const Vec3 GATE_PUNCH{0.3f};
constexpr float GATE_PUNCH_DURATION = 0.5f;
constexpr float FLOUR_EFFECT_HEIGHT = 1.6f;
constexpr float FLOUR_EFFECT_LIFETIME = 4.0f;
const Vec3 CAKE_EFFECT_EULER{-121.0f, -160.0f, 203.0f};
constexpr float CAKE_EFFECT_LIFETIME = 3.0f;

// The gate tag the object's tag is, as the very constant the rules name (so that the rules are then
// matched by address), or nullptr when it is no gate's: one pass over the texts for each volume.
const char* GateTagOf(const std::string& tag) {
    const std::string_view text(tag);
    for (const GateTag& gate : GATE_TAGS)
        if (text == gate.text) return gate.tag;
    return nullptr;
}

// The slot's object; the slot layout is part of every item template, so a missing child is a
// template fault.
platform::GameObject& SlotObject(platform::Transform& item, Slot slot) {
    platform::Transform* model = item.Child(slot.model);
    BAKELINE_ASSERT(model != nullptr,
                    fmt::format("item '{}' has no model slot {}", item.GetGameObject().name, slot.model));
    if (slot.topping < 0) return model->GetGameObject();
    platform::Transform* topping = model->Child(slot.topping);
    BAKELINE_ASSERT(topping != nullptr, fmt::format("item '{}' has no topping slot {}.{}",
                                                    item.GetGameObject().name, slot.model, slot.topping));
    return topping->GetGameObject();
}

// Active means the slot's own flag: the item itself may be hidden.
bool IsOn(platform::Transform& item, Slot slot) {
    if (!SlotObject(item, {slot.model}).ActiveSelf()) return false;
    return slot.topping < 0 || SlotObject(item, slot).ActiveSelf();
}

bool Holds(const GateRule& rule, platform::Transform& item) {
    if (!IsOn(item, rule.when)) return false;
    if (!rule.needsCreamOrCherry) return true;
    for (int topping : CREAM_OR_CHERRY_TOPPINGS)
        if (IsOn(item, {rule.when.model, topping})) return true;
    return false;
}

const GateRule* FirstRuleFor(const char* gateTag, platform::Transform& item) {
    for (const GateRule& rule : GATE_RULES)
        if (rule.tag == gateTag && Holds(rule, item)) return &rule;
    return nullptr;
}

// The animator of a dough gate sits on the gate's first child.
platform::Animator& DoughAnimator(platform::GameObject& gate) {
    platform::Transform* first = gate.GetTransform().Child(0);
    platform::Animator* animator =
        first != nullptr ? first->GetGameObject().GetComponent<platform::Animator>() : nullptr;
    BAKELINE_ASSERT(animator != nullptr,
                    fmt::format("dough gate '{}' has no Animator on its first child", gate.name));
    return *animator;
}

void DoughToStage2(platform::GameObject& gate) {
    platform::Animator& animator = DoughAnimator(gate);
    animator.SetBool("Stage1", false);
    animator.SetBool("Stage2", true);
    animator.speed = 2.8f;
}

void DoughBackToStage1(platform::GameObject& gate) {
    platform::Animator& animator = DoughAnimator(gate);
    animator.SetBool("Stage2", false);
    animator.SetBool("Stage1", true);
    animator.speed = 1.0f;
}

// The bowl flies off the gate in the gate's own space and tumbles on the way.
void LaunchCakeEffect(platform::World& world, platform::GameObject& bowl, platform::GameObject& gate) {
    platform::Transform& t = bowl.GetTransform();
    t.SetPosition(gate.GetTransform().Position());
    t.SetParent(&gate.GetTransform(), true);
    platform::Random& random = world.GetRandom();
    const float a = random.Range(-15.0f, 15.0f);
    const float b = random.Range(0.7f, 1.0f);
    const float c = random.Range(15.0f, 25.0f);
    world.Tweens().LocalJump(t, {a, b, c}, 7.0f, 1, 2.0f, false);
    world.Tweens().LocalRotate(t, CAKE_EFFECT_EULER, 1.0f);
    world.Destroy(&bowl, CAKE_EFFECT_LIFETIME);
}

} // namespace

bool StackableCube::PassIngredientGate(platform::GameObject& gate) {
    const char* gateTag = GateTagOf(gate.tag);
    if (gateTag == nullptr) return false;
    platform::World& world = GetWorld();
    platform::Transform& item = Component::GetTransform();
    const GateRule* rule = FirstRuleFor(gateTag, item);
    if (rule == nullptr) {
        // Only the dough gate has a row for every other case: its animation goes back to stage 1.
        if (gateTag == tags::DOUGH) DoughBackToStage1(gate);
        return true;
    }

    world.GetHaptics().Play(rule->haptic);
    SoundManager::GatePassed(world, gate.tag);
    Effects::GatePassed(world, gate.tag, item.Position());
    if (rule->extra == Extra::DoughStage2) DoughToStage2(gate);
    Stacker* stacker = Stacker::instance(world);
    BAKELINE_ASSERT(stacker != nullptr, fmt::format("item '{}' passed a gate with no Stacker in the world",
                                                    Component::GetGameObject().name));
    stacker->AddMoneyOnLevel(rule->money);
    if (rule->off.model >= 0) SlotObject(item, rule->off).SetActive(false);
    SlotObject(item, rule->on).SetActive(true);
    // Unlike the stacking punch, a running punch is left to run: both write the scale, the newer last.
    scaleTween = StartPunch(GATE_PUNCH, GATE_PUNCH_DURATION);

    const Vec3 at = gate.GetTransform().Position();
    if (rule->popUp == PopUp::Gain6) {
        SpawnPopUp(addMoney6, "addMoney6", at + GAIN_POPUP_OFFSET, GAIN_POPUP_LIFETIME);
    } else {
        SpawnPopUp(numPrefab, "numPrefab", at + GAIN_POPUP_OFFSET, GAIN_POPUP_LIFETIME);
    }

    if (rule->extra == Extra::FlourEffect) {
        platform::GameObject& flour = Spawn(zerna, "zerna");
        flour.GetTransform().SetPosition(at + Vec3(0.0f, FLOUR_EFFECT_HEIGHT, 0.0f));
        world.Destroy(&flour, FLOUR_EFFECT_LIFETIME);
    } else if (rule->extra == Extra::CakeEffect) {
        LaunchCakeEffect(world, Spawn(miska, "miska"), gate);
    }
    return true;
}

} // namespace game
