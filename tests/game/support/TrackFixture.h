#pragma once
// Track pieces (hazards and gates) placed in the small scene, and items wired with the feedback
// templates their own reactions spawn.
#include "game/shop/ShopManager.h"
#include "game/track/Abyss.h"
#include "game/track/ForUpgrade.h"
#include "game/track/HandFree.h"
#include "game/track/LeftUpgrade.h"
#include "game/track/Obstacle.h"
#include "game/track/PitLeft.h"
#include "game/track/PitRight.h"
#include "game/track/RightUpgrade.h"
#include "game/track/Sell.h"
#include "game/track/Sell2.h"
#include "game/track/UpgradeCherry.h"
#include "game/track/UpgradeCream.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Animator.h"
#include "platform/tween/TweenManager.h"
#include "tests/game/support/GameFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace fixture {

// The small scene with the money-icon panel a "Sell" volume needs, a recorder of the drop
// requests, and helpers to place pieces and items.
class TrackScene {
public:
    GameScene s{{LevelTemplate("L0", {})}};
    // Every drop request raised on the channel, in order.
    std::vector<IStackable*> requests;

    TrackScene() {
        GameObject& panel = s.world.CreateObject("SellIconPanel");
        panel.AddComponent<RectTransform>();
        s.gameManager->parentPanels = &panel.GetTransform();
        s.gameManager->moneyForSell = ObjectTemplate("MoneyForSell", [](World& w) -> GameObject& {
            GameObject& icon = w.CreateObject("MoneyForSell");
            icon.AddComponent<RectTransform>();
            return icon;
        });
        CustomEventSystem::Events::Of(s.world).OnObstacleCollision.AddListener(
            CustomEventSystem::Callback<IStackable*>::OfClosure(
                [this](IStackable* item) { requests.push_back(item); }));
        s.Step();
    }

    World& W() { return s.world; }

    // A trigger volume at a world position, with a tag and the components T...; awake at once.
    template <class... T>
    GameObject& Piece(const std::string& name, const std::string& tag, Vec3 at,
                      Vec3 size = {0.2f, 0.2f, 0.2f}) {
        GameObject& piece = s.world.CreateObject(name);
        piece.tag = tag;
        piece.GetTransform().SetPosition(at);
        BoxCollider& volume = piece.AddComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.size = size;
        (piece.AddComponent<T>(), ...);
        s.world.AwakePending();
        return piece;
    }

    // A loose item (not in the stack) with its feedback templates wired.
    StackableCube& Item(Vec3 at) {
        StackableCube& cube = *s.SpawnItem(at).GetComponent<StackableCube>();
        cube.numPrefabMinus = MarkerTemplate("MinusPopUp");
        cube.fxDestroyObjStatic = MarkerTemplate("DestroyFx");
        return cube;
    }

    // n items stacked by the stack owner and settled in their line ahead of a player that stands
    // still (its forward run off), far from every piece placed later ahead of it.
    std::vector<StackableCube*> Stack(int n) {
        s.player->GetComponent<PlayerMovementController>()->SetEnabled(false);
        std::vector<StackableCube*> items;
        for (int i = 0; i < n; ++i) {
            items.push_back(&Item(s.followTarget->Position() + Vec3(0, 0, static_cast<float>(i))));
            s.stacker->Stack(items.back());
        }
        s.StepSeconds(1.0);
        s.Haptics().entries.clear();
        requests.clear();
        return items;
    }

    // Moves the player, and with it the stack held under it, so that a stacked item stands at z.
    void BringItemTo(StackableCube& item, float z) {
        Transform& player = s.player->GetTransform();
        player.SetPosition(player.Position() + Vec3(0, 0, z - item.GetTransform().Position().z));
    }

    int Count(HapticPreset preset) {
        int n = 0;
        for (const auto& e : s.Haptics().entries)
            n += (!e.isClip && e.preset == preset) ? 1 : 0;
        return n;
    }
};

} // namespace fixture
