/*
 * Describes collectable items as templates that build a complete item each time they are
 * instantiated. An item carries all six model slots at once and shows the one for its stage, so
 * its look can change by switching children on and off without building anything. The slot
 * functions turn stages and toppings into child indexes, and the look tables are laid out in that
 * same order, so the tables, the counts and the functions must change together.
 */
#include "content/ItemBuilder.h"

#include "content/Looks.h"
#include "content/PopUpBuilder.h"
#include "game/stack/StackableCube.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/World.h"
#include "render/model/MeshNames.h"

#include <string_view>

namespace content {

using platform::GameObject;
using platform::Material;
using platform::ObjectTemplate;
using platform::Vec3;
using platform::World;

namespace {

// The loops index the look tables up to these counts without a bounds check, so each count must
// equal the number of entries in its table.
constexpr int MODEL_SLOTS = 6;
constexpr int TOPPING_SLOTS = 7;
constexpr int ROUND_CAKE_SLOT = 3;
constexpr int SQUARE_CAKE_SLOT = 5;

struct SlotLook {
    std::string_view mesh;
    std::vector<Material> materials;
};

// The list is built on the first call and then shared by all items. An entry's position is its
// slot number and has to agree with ModelSlotOf: the round cake is entry 3, the square cake entry
// 5.
const std::vector<SlotLook>& ModelLooks() {
    static const std::vector<SlotLook> looks = {
        {render::mesh::ITEM_START,
         {Paint("egg", {1.0f, 0.95f, 0.84f, 1}), Paint("egg cup", {0.98f, 0.45f, 0.52f, 1})}},
        {render::mesh::ITEM_FLOUR,
         {Paint("sack", {0.97f, 0.93f, 0.84f, 1}), Paint("string", {0.72f, 0.5f, 0.32f, 1})}},
        {render::mesh::ITEM_DOUGH,
         {Paint("dough", {1.0f, 0.84f, 0.58f, 1}), Paint("board", {0.78f, 0.52f, 0.32f, 1})}},
        {render::mesh::CAKE_ROUND,
         {Paint("sponge", {0.98f, 0.74f, 0.45f, 1}), Paint("frosting", {1.0f, 0.62f, 0.76f, 1})}},
        {render::mesh::KING_CAKE,
         {Paint("king sponge", {0.98f, 0.76f, 0.5f, 1}), Paint("icing", {1.0f, 0.97f, 0.95f, 1}),
          Glow("crown", colors::GOLD)}},
        {render::mesh::CAKE_SQUARE,
         {Paint("cocoa sponge", {0.62f, 0.36f, 0.26f, 1}), Paint("vanilla", {1.0f, 0.95f, 0.8f, 1})}},
    };
    return looks;
}

struct ToppingLook {
    std::string_view mesh; // empty: an unused slot
    std::vector<Material> materials;
    Vec3 position;
    float scale;
};

// Slot 2 (cream) and 0 (its cherry) sit on the left of the top, 5 (pink cream) and 6 (its cherry)
// on the right, 3 (chocolate) covers the top under them.
std::vector<ToppingLook> ToppingLooks(float top) {
    const Material cherry = Paint("cherry", {0.92f, 0.1f, 0.2f, 1});
    const Material stem = Paint("stem", {0.35f, 0.62f, 0.22f, 1});
    // Entries 1 and 4 have no mesh but must stay: without entry 1, chocolate would move from index
    // 3 to 2 and no longer match ToppingSlotOf.
    return {
        {render::mesh::TOPPING_CHERRY, {cherry, stem}, {-0.15f, top + 0.02f, 0.0f}, 0.7f},
        {{}, {}, Vec3(0.0f), 1.0f},
        {render::mesh::TOPPING_CREAM,
         {Paint("cream", {1.0f, 0.98f, 0.94f, 1})},
         {-0.15f, top + 0.02f, 0.0f},
         0.6f},
        {render::mesh::TOPPING_CHOCOLATE,
         {Paint("chocolate", {0.42f, 0.22f, 0.12f, 1})},
         {0.0f, top, 0.0f},
         1.0f},
        {{}, {}, Vec3(0.0f), 1.0f},
        {render::mesh::TOPPING_CREAM2,
         {Paint("pink cream", {1.0f, 0.7f, 0.82f, 1})},
         {0.15f, top + 0.02f, 0.0f},
         0.6f},
        {render::mesh::TOPPING_CHERRY, {cherry, stem}, {0.15f, top + 0.02f, 0.0f}, 0.7f},
    };
}

void AddToppingSlots(World& w, GameObject& cake, const std::vector<Topping>& toppings) {
    const std::vector<ToppingLook> looks = ToppingLooks(0.41f);
    for (int k = 0; k < TOPPING_SLOTS; ++k) {
        const ToppingLook& look = looks[static_cast<size_t>(k)];
        GameObject* slot = nullptr;
        if (look.mesh.empty()) {
            // An unused slot still gets an empty object, because later slots are found by child
            // index and would otherwise move up.
            slot = &w.CreateObject("topping" + std::to_string(k), &cake.GetTransform());
        } else {
            slot = &MeshPiece(w, "topping" + std::to_string(k), &cake, look.mesh, look.materials,
                              look.position, Vec3(look.scale));
        }
        // A slot is on if at least one listed topping maps to it, so duplicates do no harm and an
        // empty list leaves all seven off.
        bool on = false;
        for (Topping t : toppings)
            on |= ToppingSlotOf(t) == k;
        slot->SetActive(on);
    }
}

} // namespace

ItemSpawns ItemSpawns::Standard() {
    ItemSpawns s;
    s.numPrefab = WorldTextPopUp("numPrefab", "+2", colors::GOLD);
    s.numPrefabMinus = WorldTextPopUp("numPrefabMinus", "-2", colors::DANGER);
    s.fxDestroyObjStatic = BurstTemplate();
    s.zerna = FlourPuffTemplate();
    s.miska = BowlTemplate();
    s.addMoney6 = WorldTextPopUp("addMoney6", "+6", colors::GOLD);
    return s;
}

int ModelSlotOf(ItemStage stage) {
    switch (stage) {
    case ItemStage::Start:
        return 0;
    case ItemStage::Flour:
        return 1;
    case ItemStage::Dough:
        return 2;
    case ItemStage::Cake:
        return ROUND_CAKE_SLOT;
    case ItemStage::King:
        return 4;
    case ItemStage::Cake2:
        return SQUARE_CAKE_SLOT;
    }
    // A value outside the enum falls back to the starting look.
    return 0;
}

int ToppingSlotOf(Topping topping) {
    switch (topping) {
    case Topping::Cream:
        return 2;
    case Topping::Cream2:
        return 5;
    case Topping::Cherry:
        return 0;
    case Topping::Cherry2:
        return 6;
    case Topping::Chocolate:
        return 3;
    }
    // A value outside the enum goes to slot 1, which has no mesh, so nothing wrong appears on the
    // cake.
    return 1;
}

ObjectTemplate GameItemTemplate(ItemStage stage, const std::vector<Topping>& toppings,
                                const ItemSpawns& spawns) {
    const std::string name = std::string("Item_") + ItemStageName(stage);
    // The lambda holds its own copies of the stage, toppings and spawns, so the template stays
    // usable after the caller's arguments are gone.
    return ObjectTemplate(name, [name, stage, toppings, spawns](World& w) -> GameObject& {
        GameObject& item = w.CreateObject(name);
        item.AddComponent<platform::Rigidbody>();
        platform::BoxCollider& box = item.AddComponent<platform::BoxCollider>();
        // The size is the full 0.8 and the centre is raised by 0.4, so the box reaches from the
        // item's base at 0 up to 0.8.
        box.size = Vec3(2.0f * ITEM_HALF_SIZE);
        box.center = {0.0f, ITEM_HALF_SIZE, 0.0f};
        game::StackableCube& cube = item.AddComponent<game::StackableCube>();
        cube.numPrefab = spawns.numPrefab;
        cube.numPrefabMinus = spawns.numPrefabMinus;
        cube.fxDestroyObjStatic = spawns.fxDestroyObjStatic;
        cube.zerna = spawns.zerna;
        cube.miska = spawns.miska;
        cube.addMoney6 = spawns.addMoney6;

        const int active = ModelSlotOf(stage);
        const std::vector<SlotLook>& looks = ModelLooks();
        // Slots are created in ascending order, which makes the child index equal the slot number.
        // A child added to the item before this loop would shift them all.
        for (int slot = 0; slot < MODEL_SLOTS; ++slot) {
            const SlotLook& look = looks[static_cast<size_t>(slot)];
            GameObject& model = MeshPiece(w, "slot" + std::to_string(slot), &item, look.mesh, look.materials);
            model.GetComponent<platform::MeshRenderer>()->castsShadow = true;
            model.SetActive(slot == active);
            // Both cake forms get their topping slots even while hidden, so they are there if the
            // item changes form. Only the form on show takes the listed toppings: for Cake2 with a
            // cherry, slot 5 has its topping 0 on and slot 3 has all of its toppings off. For
            // stages that are not one of these two cakes the list has no effect.
            if (slot == ROUND_CAKE_SLOT || slot == SQUARE_CAKE_SLOT)
                AddToppingSlots(w, model, slot == active ? toppings : std::vector<Topping>{});
        }
        return item;
    });
}

} // namespace content
