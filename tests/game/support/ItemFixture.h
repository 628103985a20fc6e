#pragma once
// Items with every spawn template wired, tagged volumes for them to enter, and ways to read an
// item's look and what it spawned.
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Animator.h"
#include "tests/game/support/GameFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fixture {

// Each template spawns a plain object named after the item's field, so a test finds it by name.
inline void WireItemTemplates(StackableCube& cube) {
    cube.numPrefab = MarkerTemplate("numPrefab");
    cube.numPrefabMinus = MarkerTemplate("numPrefabMinus");
    cube.fxDestroyObjStatic = MarkerTemplate("fxDestroyObjStatic");
    cube.zerna = MarkerTemplate("zerna");
    cube.miska = MarkerTemplate("miska");
    cube.addMoney6 = MarkerTemplate("addMoney6");
}

// A money icon as the UI has it: a rect transform.
inline ObjectTemplate MoneyIconTemplate() {
    return ObjectTemplate("moneyForSell", [](World& w) -> GameObject& {
        GameObject& icon = w.CreateObject("moneyForSell");
        icon.AddComponent<RectTransform>();
        return icon;
    });
}

// The small scene, far from the player's path, with the sell icons' template and panel wired.
class ItemTest : public ::testing::Test {
protected:
    // Away from the player's start (0, 0, 85.6) so the player's volume never meets the items.
    static constexpr float X = 20.0f;

    GameScene s{{LevelTemplate("L0", {})}};
    GameObject* panel = nullptr;

    void SetUp() override {
        s.Step();
        panel = &s.world.CreateObject("SellPanel");
        panel->AddComponent<RectTransform>();
        s.world.AwakePending();
        s.gameManager->moneyForSell = MoneyIconTemplate();
        s.gameManager->parentPanels = &panel->GetTransform();
        s.Haptics().entries.clear();
    }

    // A loose item whose look is model slot `modelSlot` with the given toppings of that cake form on.
    StackableCube& Item(Vec3 at, int modelSlot = 0, const std::vector<int>& toppings = {}) {
        GameObject& item = s.SpawnItem(at, modelSlot);
        for (int k : toppings)
            item.GetTransform().Child(modelSlot)->Child(k)->GetGameObject().SetActive(true);
        StackableCube& cube = *item.GetComponent<StackableCube>();
        WireItemTemplates(cube);
        return cube;
    }

    // A trigger volume with the tag and no component of its own; a "Dough" gate gets its animator
    // on a first child.
    GameObject& Volume(const std::string& tag, Vec3 at, Vec3 size = Vec3(2.0f)) {
        GameObject& volume = s.world.CreateObject(tag + "Volume");
        volume.tag = tag;
        volume.GetTransform().SetPosition(at);
        BoxCollider& box = volume.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        if (tag == "Dough")
            s.world.CreateObject("DoughModel", &volume.GetTransform()).AddComponent<Animator>();
        s.world.AwakePending();
        return volume;
    }

    // One physics step on its own: the notices of new contacts, before any tween or timer runs.
    void Contact() { s.world.Physics().Step(); }

    // "1" for model slot 1; "3[0,5]" for the first cake form with toppings 0 and 5.
    static std::string Look(const StackableCube& cube) {
        std::string look;
        const Transform& item = cube.GetGameObject().GetTransform();
        for (int slot = 0; slot < item.ChildCount(); ++slot) {
            const Transform& model = *item.Child(slot);
            if (!model.GetGameObject().ActiveSelf()) continue;
            if (!look.empty()) look += ' ';
            look += std::to_string(slot);
            if (slot != 3 && slot != 5) continue;
            std::string toppings;
            for (int k = 0; k < model.ChildCount(); ++k) {
                if (!model.Child(k)->GetGameObject().ActiveSelf()) continue;
                if (!toppings.empty()) toppings += ',';
                toppings += std::to_string(k);
            }
            look += '[' + toppings + ']';
        }
        return look;
    }

    std::vector<HapticPreset> Presets() {
        std::vector<HapticPreset> out;
        for (const auto& e : s.Haptics().entries)
            if (!e.isClip) out.push_back(e.preset);
        return out;
    }

    std::vector<GameObject*> All(const std::string& name) const {
        std::vector<GameObject*> out;
        for (const auto& o : s.world.Objects())
            if (o && o->name == name && !o->IsMarkedForDestroy()) out.push_back(o.get());
        return out;
    }
};

} // namespace fixture
