#pragma once
// The café side of the scene on top of the small scene: the two zones with the children the café
// manager switches, a manager wired to them, the café objects that the purchase opens (each zone's
// child 4), the price pop-up templates and the panel they appear on.
#include "platform/scene/Animator.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "tests/game/support/GameFixture.h"

#include <string>
#include <vector>

namespace fixture {

constexpr int ZONE_CHILDREN = 9;

// A zone as the scene starts it: root animator and purchase button off, children 0, 1 and 2
// shown, the offer light (child 0 of child 1), child 3 and children 4 to 8 hidden, the animator of
// child 5 off.
inline ObjectTemplate CafeZoneTemplate(const std::string& name, Vec3 position) {
    return ObjectTemplate(name, [name, position](World& w) -> GameObject& {
        GameObject& zone = w.CreateObject(name);
        zone.GetTransform().SetPosition(position);
        zone.AddComponent<Animator>().SetEnabled(false);
        for (int i = 0; i < ZONE_CHILDREN; ++i) {
            GameObject& child = w.CreateObject(name + "." + std::to_string(i), &zone.GetTransform());
            child.SetActive(i <= 2);
        }
        GameObject& buy = *zone.Child(1);
        BoxCollider& box = buy.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = Vec3(1.5f);
        buy.AddComponent<Button>().SetEnabled(false);
        w.CreateObject(name + ".1.light", &buy.GetTransform()).SetActive(false);
        zone.Child(5)->AddComponent<Animator>().SetEnabled(false);
        return zone;
    });
}

inline ObjectTemplate PricePopUpTemplate(const std::string& name) {
    return ObjectTemplate(name, [name](World& w) -> GameObject& {
        GameObject& popUp = w.CreateObject(name);
        popUp.AddComponent<RectTransform>().sizeDelta = {2.0f, 1.0f};
        popUp.AddComponent<Text>().text = name;
        return popUp;
    });
}

struct Cafes {
    IdleArcadeManager* manager = nullptr;
    GameObject* zone1 = nullptr;
    GameObject* zone2 = nullptr;
    Transform* panels = nullptr;

    GameObject& Zone(int z) const { return z == 1 ? *zone1 : *zone2; }
    Button& BuyButton(int z) const { return *Zone(z).Child(1)->GetComponent<Button>(); }
};

// A café manager wired to two zones standing in view of the camera at the level's start, with the
// click of each zone's button bound to its purchase. The small scene's own manager has no zones;
// it is switched off and this one becomes the single instance.
inline IdleArcadeManager& AddCafeManager(GameScene& s, Cafes& cafes) {
    if (IdleArcadeManager* bare = IdleArcadeManager::instance(s.world)) bare->SetEnabled(false);
    IdleArcadeManager* manager = nullptr;
    s.world.Instantiate(ObjectTemplate("Cafes", [&](World& w) -> GameObject& {
        GameObject& root = w.CreateObject("Cafes");
        const float z = s.player->GetTransform().Position().z + 6.0f;
        cafes.zone1 = &w.Instantiate(CafeZoneTemplate("Zone1", {-1.5f, 0.5f, z}), &root.GetTransform(), true);
        cafes.zone2 = &w.Instantiate(CafeZoneTemplate("Zone2", {1.5f, 0.5f, z}), &root.GetTransform(), true);
        manager = &root.AddComponent<IdleArcadeManager>();
        manager->zone1 = cafes.zone1;
        manager->zone2 = cafes.zone2;
        Ref<IdleArcadeManager> m(manager);
        cafes.BuyButton(1).AddClickListener([m] {
            if (IdleArcadeManager* p = m.Get()) p->PurchasedZone1();
        });
        cafes.BuyButton(2).AddClickListener([m] {
            if (IdleArcadeManager* p = m.Get()) p->PurchasedZone2();
        });
        return root;
    }));
    cafes.manager = manager;
    return *manager;
}

// The whole café side: zones and manager, the café objects of the game manager (the bought café
// of each zone) and the pop-ups on a panel of a screen canvas; and what the elevator ride at the
// end of a café sequence moves (the money object, the finish hand).
inline Cafes AddCafes(GameScene& s) {
    Cafes cafes;
    AddCafeManager(s, cafes);
    GameManager& gm = *s.gameManager;
    s.stacker->moneyForFinish = &s.world.CreateObject("FinishMoney").GetTransform();
    GameObject& finishHand = s.world.CreateObject("FinishHand");
    finishHand.AddComponent<Animator>().SetEnabled(false);
    gm.hand = &finishHand;
    gm.cafe1 = cafes.zone1->Child(4);
    gm.cafe2 = cafes.zone2->Child(4);
    GameObject& canvas = s.world.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    GameObject& panels = s.world.CreateObject("PopUpPanel", &canvas.GetTransform());
    RectTransform& rect = panels.AddComponent<RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    s.world.AwakePending();
    cafes.panels = &panels.GetTransform();
    gm.parentPanels = cafes.panels;
    gm.moneyOnFinish1Cafe20 = PricePopUpTemplate("moneyOnFinish1Cafe20");
    gm.moneyOnFinish1Cafe40 = PricePopUpTemplate("moneyOnFinish1Cafe40");
    gm.moneyOnFinish1Cafe60 = PricePopUpTemplate("moneyOnFinish1Cafe60");
    gm.moneyOnFinish2Cafe40 = PricePopUpTemplate("moneyOnFinish2Cafe40");
    gm.moneyOnFinish2Cafe80 = PricePopUpTemplate("moneyOnFinish2Cafe80");
    gm.moneyOnFinish2Cafe120 = PricePopUpTemplate("moneyOnFinish2Cafe120");
    return cafes;
}

// Opens a café the way a bought zone does: the store says bought and the manager reads it back.
inline void OpenCafe(GameScene& s, const Cafes& cafes, int cafe) {
    s.GetStore().SetInt(cafe == 1 ? "BuyZone1" : "BuyZone2", 1);
    cafes.manager->UpdateInfoAboutZones();
}

// n items taken into the stack, standing in their line ahead of the player.
inline std::vector<GameObject*> StackItems(GameScene& s, int n, int modelSlot = 3) {
    std::vector<GameObject*> items;
    const Vec3 front = s.followTarget->Position();
    for (int i = 0; i < n; ++i) {
        GameObject& item = s.SpawnItem(front + Vec3(0.0f, 0.0f, static_cast<float>(i)), modelSlot);
        s.stacker->Stack(item.GetComponent<StackableCube>());
        items.push_back(&item);
    }
    return items;
}

// The player has stopped at the finish: the game manager no longer resets the run's speed, and
// the punches of the stacking are over.
inline void ReachFinish(GameScene& s) {
    s.gameManager->State = GameStatus::finish;
    s.movement->MovementSpeed = 0.0f;
    s.StepSeconds(1.0);
}

inline std::vector<GameObject*> PopUpsOn(const Cafes& cafes) {
    std::vector<GameObject*> popUps;
    for (const Transform* child : cafes.panels->Children())
        popUps.push_back(&child->GetGameObject());
    return popUps;
}

} // namespace fixture
