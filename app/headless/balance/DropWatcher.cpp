#include "app/headless/balance/DropWatcher.h"

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/stack/Stacker.h"
#include "game/track/HandFree.h"
#include "game/track/PitLeft.h"
#include "game/track/PitRight.h"
#include "game/track/Sell2.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace app {

using platform::Vec3;

namespace {

// A piece's stretch of the track; a drop is put down to the piece nearest to where the item was.
struct Stretch {
    const char* kind;
    float x0, x1, z0, z1;
};

// How far an item may be from a piece (track units) and still be taken for its victim: the item
// rides ahead of where the contact began by up to a frame's run, and sideways it is as wide as
// the item's half width.
constexpr float NEAR_ENOUGH = 2.0f;
constexpr float ITEM_HALF = 0.6f;
constexpr float PIT_WIDTH = 1.6f;

float Outside(float v, float lo, float hi) {
    return v < lo ? lo - v : v > hi ? v - hi : 0.0f;
}

bool Contains(const std::vector<platform::Ref<game::IStackable>>& list,
              const platform::Ref<game::IStackable>& r) {
    return std::find(list.begin(), list.end(), r) != list.end();
}

} // namespace

const char* DropWatcher::KindAt(const content::LevelFile& level, float x, float z) {
    std::vector<Stretch> stretches;
    constexpr float W = content::TRACK_HALF_WIDTH;
    for (const content::ObstaclePiece& o : level.obstacles) {
        const float reach = o.width / 2 + (o.dynamic ? o.sweep : 0.0f);
        stretches.push_back(
            {o.dynamic ? "sweeper" : "block", o.x - reach, o.x + reach, o.z - 0.5f, o.z + 0.5f});
    }
    for (const content::PitPiece& p : level.pits) {
        const bool left = p.side == content::Side::Left;
        stretches.push_back({"pit", left ? -W : W - PIT_WIDTH, left ? -W + PIT_WIDTH : W, p.z - p.length / 2,
                             p.z + p.length / 2});
    }
    for (const content::AbyssPiece& a : level.abysses)
        stretches.push_back({"abyss", -W - 3.0f, W + 3.0f, a.z - a.length / 2, a.z + a.length / 2});
    for (const content::HandPiece& h : level.hands)
        stretches.push_back({"hand", h.x - 1.0f, h.x + 1.0f, h.z - 0.8f, h.z + 0.8f});
    for (const content::SellPiece& s : level.sells)
        stretches.push_back({"sell gate", s.x - s.width / 2, s.x + s.width / 2, s.z - 0.5f, s.z + 0.5f});
    const char* best = "other";
    float bestDistance = NEAR_ENOUGH;
    for (const Stretch& s : stretches) {
        const float d = Outside(z, s.z0, s.z1) + Outside(x, s.x0 - ITEM_HALF, s.x1 + ITEM_HALF);
        if (d < bestDistance) {
            bestDistance = d;
            best = s.kind;
        }
    }
    return best;
}

// Pits, hands and sell gates take the item they meet into their own keeping, and a block hides
// it: what holds the item now tells what took it, and the holder's place where. The item's own
// place may lie well before the piece (a newly taken item is still on its way into the line).
const char* DropWatcher::TakenBy(const game::IStackable* item, Vec3& at) {
    if (item == nullptr) return nullptr;
    const platform::GameObject& object = item->GetGameObject();
    if (!object.ActiveInHierarchy()) return "block";
    const platform::Transform* parent = object.GetTransform().Parent();
    if (parent == nullptr) return nullptr; // jumping off the stack: a block or a sweeper's push
    const platform::GameObject& holder = parent->GetGameObject();
    const char* kind = nullptr;
    if (holder.GetComponent<game::PitLeft>() != nullptr || holder.GetComponent<game::PitRight>() != nullptr)
        kind = "pit";
    else if (holder.GetComponent<game::HandFree>() != nullptr)
        kind = "hand";
    else if (holder.GetComponent<game::Sell2>() != nullptr)
        kind = "sell gate";
    if (kind != nullptr) at.z = parent->Position().z;
    return kind;
}

bool DropWatcher::AfterFrame(platform::World& world, std::string&) {
    game::GameManager* manager = game::GameManager::Instance(world);
    game::Stacker* stacker = game::Stacker::instance(world);
    if (manager == nullptr || stacker == nullptr) return true;
    if (manager->State != game::GameStatus::playing) {
        _held.clear(); // the finish and the cafés take the stack as they should
        return true;
    }
    _now.clear();
    for (const platform::Ref<game::IStackable>& entry : stacker->Stacks()) {
        game::IStackable* item = entry.Get();
        if (item == nullptr || !item->GetGameObject().ActiveInHierarchy()) continue;
        _now.push_back({entry, item->GetGameObject().GetTransform().Position()});
        if (!Contains(_taken, entry)) _taken.push_back(entry);
    }
    int gone = 0;
    const Held* first = nullptr;
    for (const Held& held : _held) {
        const bool still =
            std::any_of(_now.begin(), _now.end(), [&](const Held& h) { return h.item == held.item; });
        if (still) continue;
        if (gone++ == 0) first = &held;
    }
    if (gone > 0) {
        Vec3 at = first->at;
        const char* kind = TakenBy(first->item.Get(), at);
        const int index = stacker->levelManager ? stacker->levelManager->_indexLevel : -1;
        if (kind == nullptr)
            kind = index >= 0 && static_cast<size_t>(index) < _levels.size()
                       ? KindAt(_levels[static_cast<size_t>(index)], at.x, at.z)
                       : "other";
        _drops.push_back({kind, static_cast<double>(at.z), gone});
    }
    std::swap(_held, _now);
    return true;
}

void DropWatcher::TakeLevel(int& taken, std::vector<ItemDrop>& drops) {
    taken = static_cast<int>(_taken.size());
    drops = std::move(_drops);
    _drops.clear();
    _taken.clear();
    _held.clear();
}

} // namespace app
