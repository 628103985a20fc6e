#include "app/session/SceneQuery.h"

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/UiManager.h"
#include "game/money/CoinsManager.h"
#include "game/money/LevelMoney.h"
#include "game/shop/ShopManager.h"
#include "game/stack/Stacker.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace app::query {

using namespace platform;

namespace {

// Indexed by the child slot of the item, so the order must match the order of the item's children,
// and MODEL_SLOTS must not exceed the number of names.
constexpr const char* STAGE_NAMES[] = {"start", "flour", "dough", "cake", "king", "cake2"};
constexpr int MODEL_SLOTS = 6;

struct ToppingSlot {
    int index;
    const char* name;
};
// The index is a child of the stage model. Output follows the order of this table, not of the
// children: with children 0 and 2 active the toppings read cream, cherry.
constexpr ToppingSlot TOPPINGS[] = {
    {2, "cream"}, {5, "cream2"}, {0, "cherry"}, {6, "cherry2"}, {3, "chocolate"}};

nlohmann::json Vector(const Vec3& v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

bool Shown(const Ref<GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

} // namespace

Button* FindButton(World& world, const std::string& name) {
    for (const auto& object : world.Objects()) {
        // An object marked for destruction can still be in the list, so it is passed over. A match
        // without a button does not end the search either: a later object of the same name may
        // have one.
        if (object->name != name || object->IsMarkedForDestroy()) continue;
        if (Button* button = object->GetComponentInChildren<Button>(true)) return button;
    }
    return nullptr;
}

nlohmann::json ItemLook(const GameObject& item) {
    // Slot -1 and stage "unknown" remain when none of the slots is active.
    nlohmann::json look{{"slot", -1}, {"stage", "unknown"}, {"toppings", nlohmann::json::array()}};
    for (int slot = 0; slot < MODEL_SLOTS; ++slot) {
        const GameObject* model = item.Child(slot);
        // The model's own flag is tested, so the look does not depend on whether the item's
        // parents are active.
        if (model == nullptr || !model->ActiveSelf()) continue;
        look["slot"] = slot;
        look["stage"] = STAGE_NAMES[slot];
        for (const ToppingSlot& topping : TOPPINGS) {
            const GameObject* t = model->Child(topping.index);
            if (t != nullptr && t->ActiveSelf()) look["toppings"].push_back(topping.name);
        }
        // The lowest active slot decides. With slots 1 and 3 both active the item is reported as
        // flour.
        break;
    }
    return look;
}

std::vector<std::string> PressableButtons(World& world) {
    std::vector<std::string> names;
    for (const auto& object : world.Objects()) {
        if (object->IsMarkedForDestroy() || !object->ActiveInHierarchy()) continue;
        // The same rule as a click: shown, enabled, interactable and not covered.
        Button* button = object->GetComponent<Button>();
        // Two pressable buttons of the same name are both listed, while FindButton resolves that
        // name to the first match only.
        if (button != nullptr && world.Ui().CanClick(*button).Clicked()) names.push_back(object->name);
    }
    return names;
}

nlohmann::json State(World& world) {
    nlohmann::json state;
    state["frame"] = world.GetTime().frameCount;
    state["time"] = world.GetTime().time;
    game::GameManager* manager = game::GameManager::Instance(world);
    state["state"] = manager != nullptr ? game::GameStatusName(manager->State) : "none";
    game::Stacker* stacker = game::Stacker::instance(world);
    game::LevelManager* levels = stacker != nullptr ? stacker->levelManager.Get() : nullptr;
    state["level"] = levels != nullptr ? levels->_indexLevel : -1;
    state["moneyOnLevel"] = game::Stacker::MoneyOnLevel(world);
    state["moneyOnLevelInt"] = stacker != nullptr ? stacker->moneyOnLevelInt : 0;
    state["valueElevator"] = stacker != nullptr ? stacker->valueElevator : 0;
    state["wallet"] = game::ShopManager::Money(world);
    // Earned and not in the wallet yet: coins in the air, and a finished level not claimed.
    state["owed"] = game::CoinsManager::MoneyOwed(world);
    state["unclaimed"] = game::LevelMoney::Unclaimed(world);
    nlohmann::json stack = nlohmann::json::array();
    if (stacker != nullptr) {
        for (const Ref<game::IStackable>& item : stacker->Stacks()) {
            // A reference whose item is gone is skipped, so the array can be shorter than
            // Stacks().
            if (game::IStackable* live = item.Get()) stack.push_back(ItemLook(live->GetGameObject()));
        }
        state["player"] = Vector(stacker->GetTransform().Position());
    } else {
        state["player"] = nullptr;
    }
    state["stack"] = std::move(stack);
    const Store& store = world.GetStore();
    state["zones"] = {{"zone1", store.GetInt("BuyZone1") == 1}, {"zone2", store.GetInt("BuyZone2") == 1}};
    nlohmann::json screens = nlohmann::json::array();
    if (game::UiManager* ui = game::UiManager::Instance(world)) {
        // Holds the addresses of the manager's references, so building the table copies none of
        // them.
        const std::pair<const char*, const Ref<GameObject>*> named[] = {{"panels", &ui->panels},
                                                                        {"start", &ui->startScreen},
                                                                        {"play", &ui->playScreen},
                                                                        {"win", &ui->winScreen},
                                                                        {"lose", &ui->loseScreen}};
        for (const auto& [name, object] : named) {
            if (Shown(*object)) screens.push_back(name);
        }
    }
    state["screens"] = std::move(screens);
    state["buttons"] = PressableButtons(world);
    return state;
}

std::string ComponentName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, which is why the deleter is std::free and not
    // delete. On failure the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Cuts after the last "::", so "game::Stacker" becomes "Stacker"; a name without a namespace
    // is returned whole.
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

nlohmann::json Object(const GameObject& object) {
    nlohmann::json components = nlohmann::json::array();
    for (const auto& component : object.Components()) {
        // typeid on a reference to a polymorphic object gives its dynamic type; on the pointer it
        // would give the same type for each component.
        const Component& c = *component;
        components.push_back(ComponentName(typeid(c)));
    }
    const Transform& t = object.GetTransform();
    return {{"name", object.name},
            {"active", object.ActiveInHierarchy()},
            {"activeSelf", object.ActiveSelf()},
            {"tag", object.tag},
            {"position", Vector(t.Position())},
            {"scale", Vector(t.LocalScale())},
            {"children", t.Children().size()},
            {"components", std::move(components)}};
}

nlohmann::json StoreEntries(const Store& store) {
    // Starts as an object, so an empty store gives {} and not null.
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [key, value] : store.Entries()) {
        if (const auto* i = std::get_if<int32_t>(&value)) {
            entries[key] = *i;
        } else {
            // std::get throws when the value holds another type, so a type added to the store
            // needs its own branch here.
            entries[key] = std::get<std::string>(value);
        }
    }
    return entries;
}

} // namespace app::query
