#include "app/headless/bot/AutoplayBot.h"

#include "app/session/SceneQuery.h"
#include "content/MainScene.h"
#include "game/Placement.h"
#include "game/Tags.h"
#include "game/cafe/IdleArcadeManager.h"
#include "game/flow/GameManager.h"
#include "game/shop/ProductView.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ShopManager.h"
#include "game/stack/Stacker.h"
#include "platform/core/SameBits.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace app {

using namespace platform;

namespace {

// A player waits a moment on each screen before tapping, as a person would.
constexpr float SETTLE_SECONDS = 0.4f;
constexpr float TAP_PAUSE = 0.25f;
constexpr float SHOP_PAUSE = 0.3f;
// Steering.
constexpr float LOOKAHEAD = 6.0f; // how far ahead (in the character's z) choices are weighed
constexpr float CANDIDATE_STEP = 0.1f;
constexpr size_t CANDIDATE_ROOM = 128; // candidates of a track up to 12 units wide
constexpr float BODY_HALF = 0.5f;      // the character's reach sideways when it collects
constexpr float ITEM_HALF = 0.45f;     // half the width of a stacked item
constexpr float MARGIN = 0.15f;
constexpr float ITEM_VALUE = 10.0f;
constexpr float GATE_VALUE = 1.5f;   // per stacked item the gate would change
constexpr float HAZARD_COST = 20.0f; // a hit, and then each item it costs
constexpr float ITEM_LOSS = 15.0f;
constexpr float SELL_COST = 5.0f;
constexpr float HORIZON = 2.5f;       // seconds ahead the stack's crossings are foreseen
constexpr float ITEM_DEPTH = 0.4f;    // half an item's length along the run
constexpr float LATERAL_SPEED = 9.0f; // how fast the character can move sideways (units per second)
constexpr float MOVE_COST = 1.0f;     // per unit of sideways travel: keeps the line steady
constexpr float INPUT_STEP = 9.5f;    // pixels per frame, under the input's own bound of 10
constexpr float STACK_FOLLOW = 11.0f; // how fast each item takes up the sideways move of the one before
// A crossing is decided without its timing when the item's way is clear of its span by more than
// this; it covers the rounding of the timing's steps, so that both give the same answer to the bit.
constexpr float SLACK = 1e-3f;
// The clear stretch of a piece is narrowed by this on each side, far more than the rounding of
// x + offset, so that a candidate inside it is clear by the test of Crosses too.
constexpr float CLEAR_MARGIN = 1e-3f;
// How far behind the character and the stack a piece lies before it is left out for good: well
// past the reach of either.
constexpr float PASSED_MARGIN = 5.0f;
constexpr float UNBOUNDED = std::numeric_limits<float>::infinity();

} // namespace

AutoplayBot::AutoplayBot(uint64_t seed, const PlayerProfile& profile)
    : _random(seed ^ 0x5eedb07ULL), _profile(profile), _lookahead(LOOKAHEAD), _horizon(HORIZON) {
    _near.reserve(64);
    _gains.reserve(64);
    _lost.reserve(64);
    _crossings.reserve(1024);
    _candidateX.reserve(CANDIDATE_ROOM);
    for (size_t i = 0; i < _settleBase.size(); ++i)
        _settleBase[i] = 0.1f + static_cast<float>(i + 1) / STACK_FOLLOW;
    if (_profile.IsExpert()) return;
    _hand = std::make_unique<PlayerHand>(_profile, seed);
    _lookahead = _profile.lookahead;
    _horizon = HORIZON * (_profile.lookahead / LOOKAHEAD);
    _seen.reserve(128);
}

AutoplayBot::~AutoplayBot() = default;

void AutoplayBot::Act(World& world, double dt) {
    game::GameManager* manager = game::GameManager::Instance(world);
    if (manager == nullptr) return;
    const int state = static_cast<int>(manager->State);
    if (state != _lastState) {
        _lastState = state;
        _onScreen = 0.0f;
        _shopDecided = false;
        _shop = ShopStep::None;
    }
    _onScreen += static_cast<float>(dt);
    if (manager->State != game::GameStatus::playing && _finger.IsDown()) _finger.Lift(world);
    if (_cooldown > 0.0f) {
        _cooldown -= static_cast<float>(dt);
        return;
    }
    switch (manager->State) {
    case game::GameStatus::start:
        AtStart(world);
        break;
    case game::GameStatus::playing:
        Steer(world, *manager, static_cast<float>(dt));
        break;
    case game::GameStatus::finish:
        AtFinish(world);
        break;
    case game::GameStatus::win:
        AtWin(world);
        break;
    case game::GameStatus::failed:
        _doing = "lost";
        break;
    }
}

Button* AutoplayBot::FindButton(World& world, const char* name) {
    for (KnownButton& known : _buttons) {
        if (known.name != name) continue;
        if (!known.button) known.button = query::FindButton(world, name);
        return known.button.Get();
    }
    _buttons.push_back({name, query::FindButton(world, name)});
    return _buttons.back().button.Get();
}

bool AutoplayBot::TapNamed(World& world, const char* name) {
    Button* button = FindButton(world, name);
    if (button == nullptr || !_finger.Tap(world, *button)) return false;
    Wait(TAP_PAUSE);
    return true;
}

void AutoplayBot::AtStart(World& world) {
    _sight.Forget();
    if (_hand) _hand->Reset();
    if (_onScreen < SETTLE_SECONDS) return;
    if (TryBuyZone(world)) return;
    if (Shop(world)) return;
    _doing = "start";
    TapNamed(world, content::controls::START);
}

void AutoplayBot::AtFinish(World& world) {
    _doing = "finish";
    if (TryBuyZone(world)) return;
    TapNamed(world, content::controls::SELL);
}

void AutoplayBot::AtWin(World& world) {
    _doing = "win";
    TapNamed(world, content::controls::CLAIM);
}

bool AutoplayBot::TryBuyZone(World& world) {
    game::IdleArcadeManager* cafes = game::IdleArcadeManager::instance(world);
    if (cafes == nullptr) return false;
    const int32_t wallet = game::ShopManager::Money(world);
    const struct {
        const char* name;
        int32_t price;
    } zones[] = {{content::controls::ZONE1, game::IdleArcadeManager::ZONE1_PRICE},
                 {content::controls::ZONE2, game::IdleArcadeManager::ZONE2_PRICE}};
    for (const auto& zone : zones) {
        if (wallet < zone.price) continue;
        if (TapNamed(world, zone.name)) {
            _doing = std::string("buying ") + zone.name;
            return true;
        }
    }
    return false;
}

// The skin shop, one tap per visit of this function: open, buy, select, close.
bool AutoplayBot::Shop(World& world) {
    if (_shop == ShopStep::None) {
        if (_shopDecided) return false;
        _shopDecided = true;
        game::ShopManager* shop = game::ShopManager::instance(world);
        if (shop == nullptr || _random.Value() > SKIN_CHANCE) return false;
        // Keep the price of the first café in hand until it is bought.
        const Store& store = world.GetStore();
        int32_t budget = game::ShopManager::Money(world);
        if (store.GetInt(game::IdleArcadeManager::BUY_ZONE1_KEY) != 1)
            budget -= game::IdleArcadeManager::ZONE1_PRICE;
        _product.clear();
        for (const auto& item : *shop->Products) {
            if (!item->isBuyed(store) && item->Price <= budget && item->Price > 0) {
                _product = item->Name;
                break;
            }
        }
        if (_product.empty()) return false;
        _shop = ShopStep::Open;
    }
    _doing = "shop: " + _product;
    switch (_shop) {
    case ShopStep::Open:
        if (!TapNamed(world, content::controls::SHOP_OPEN)) {
            _shop = ShopStep::None; // no shop on this screen
            return false;
        }
        _shop = ShopStep::Buy;
        Wait(SHOP_PAUSE);
        return true;
    case ShopStep::Buy:
    case ShopStep::Select:
        if (TapNamed(world, (std::string(content::controls::PRODUCT_PREFIX) + _product).c_str())) {
            if (_shop == ShopStep::Select) ++_skinsBought;
            _shop = _shop == ShopStep::Buy ? ShopStep::Select : ShopStep::Close;
            Wait(SHOP_PAUSE);
            return true;
        }
        _shop = ShopStep::Close; // the tile is not there: leave the shop
        return true;
    case ShopStep::Close:
        TapNamed(world, content::controls::SHOP_CLOSE);
        _shop = ShopStep::None;
        Wait(SHOP_PAUSE);
        return true;
    case ShopStep::None:
        break;
    }
    return false;
}

void AutoplayBot::ReadStack(game::Stacker* stacker) {
    _stackSize = 0;
    _looksRead = false;
    _stacker = stacker;
    if (stacker == nullptr) return;
    // Read from the holder's matrix: an item's own is stale after every move of the line, and
    // building it here would be work for nothing else. The items share the holder: its matrix is
    // asked for once.
    const Transform* holder = nullptr;
    const Mat4* holderToWorld = nullptr;
    for (const Ref<game::IStackable>& entry : stacker->Stacks()) {
        const GameObject* object = SeenItem(entry);
        if (object == nullptr) continue;
        if (_stackSize < MAX_SEEN_ITEMS) {
            const Transform& t = object->GetTransform();
            const Transform* parent = t.Parent();
            if (parent != holder) {
                holder = parent;
                holderToWorld = parent != nullptr ? &parent->LocalToWorld() : nullptr;
            }
            const Vec3 p = holderToWorld != nullptr ? game::PlacedPosition(t.LocalPosition(), *holderToWorld)
                                                    : t.LocalPosition();
            _itemX[static_cast<size_t>(_stackSize)] = p.x;
            _itemZ[static_cast<size_t>(_stackSize)] = p.z;
        }
        ++_stackSize;
    }
    _stackSize = std::min(_stackSize, MAX_SEEN_ITEMS);
}

const GameObject* AutoplayBot::SeenItem(const Ref<game::IStackable>& entry) {
    const game::IStackable* item = entry.Get();
    if (item == nullptr) return nullptr;
    const GameObject& object = item->GetGameObject();
    return object.ActiveInHierarchy() ? &object : nullptr; // hidden by an obstacle: no longer seen
}

// The looks of the stacked items are read only in a frame that has a gate to weigh.
void AutoplayBot::ReadLooks() {
    if (_looksRead) return;
    _looksRead = true;
    std::array<int, 6> slots{};
    int creamedCakes = 0;
    int toppedCakes = 0;
    game::Stacker* stacker = _stacker.Get();
    if (stacker == nullptr) return;
    for (const Ref<game::IStackable>& entry : stacker->Stacks()) {
        const GameObject* object = SeenItem(entry);
        if (object == nullptr) continue;
        const Transform::ChildList& looks = object->GetTransform().Children();
        const size_t shown = std::min<size_t>(6, looks.size());
        for (size_t slot = 0; slot < shown; ++slot) {
            const GameObject& look = looks[slot]->GetGameObject();
            if (!look.ActiveSelf()) continue;
            ++slots[slot];
            if (slot == 3 || slot == 5) {
                const Transform::ChildList& parts = look.GetTransform().Children();
                auto on = [&parts](size_t i) {
                    return i < parts.size() && parts[i]->GetGameObject().ActiveSelf();
                };
                if (on(2) || on(5)) ++creamedCakes;
                if (on(2) || on(5) || on(0) || on(6)) ++toppedCakes;
            }
            break;
        }
    }
    // Flour, Dough, Cake, Cake2, KingCake, Cream, Cream2, Cherry, Chocolate (TrackSight::GATE_TAGS).
    const int changed[9] = {slots[0],
                            slots[1],
                            slots[2],
                            slots[2],
                            3 * (slots[3] + slots[5]),
                            slots[3] + slots[5],
                            slots[3] + slots[5],
                            creamedCakes,
                            toppedCakes};
    for (int i = 0; i < 9; ++i)
        _gateValues[static_cast<size_t>(i)] = GATE_VALUE * static_cast<float>(changed[i]);
}

void AutoplayBot::Steer(World& world, const game::GameManager& manager, float dt) {
    _doing = "steering";
    game::Stacker* stacker = game::Stacker::instance(world);
    if (stacker == nullptr || dt <= 0.0f) return;
    ReadStack(stacker);
    const Vec3 player = stacker->GetTransform().Position();
    Vec2 bounds{-2.0f, 2.0f};
    StackLine line;
    if (manager.movementData) {
        bounds = manager.movementData->ClampX;
        line.trackLo = bounds.x - ITEM_HALF;
        line.trackHi = bounds.y + ITEM_HALF;
        line.speed = std::max(1.0f, manager.movementData->MovementSpeed);
    }
    if (Transform* target = stacker->FollowTarget().Get()) {
        const Vec3 t = target->Position();
        line.lead = std::max(0.0f, t.z - player.z);
        line.offset = t.x - player.x;
    }
    line.trackLo += std::min(0.0f, line.offset);
    line.trackHi += std::max(0.0f, line.offset);

    const double now = world.GetTime().time;
    const float farthest = Farthest(player.z, line);
    _sight.Look(world, farthest, ITEM_DEPTH, Passed(player.z));
    GatherNear(_hand ? Seen(player.z, farthest) : _sight.Pieces(), player.z, line, farthest, now);
    // Nothing ahead that matters: hold the line.
    float best = player.x;
    if (!_near.empty()) {
        // Holding the line first, then the track from side to side: the first of equal scores wins.
        if (!SameBits(bounds, _gridBounds) || _candidateX.empty()) {
            _gridBounds = bounds;
            _candidateX.clear();
            _candidateX.push_back(0.0f);
            for (float x = bounds.x; x <= bounds.y + 1e-4f; x += CANDIDATE_STEP)
                _candidateX.push_back(x);
        }
        _candidateX[0] = player.x;
        _playerX = player.x;
        _lineOffset = line.offset;
        const size_t chosen = Choose();
        best = _candidateX[chosen];
    }

    const Vec2 screen = world.Input().screenSize;
    if (!_finger.IsDown()) {
        _finger.Press(world, {screen.x * 0.5f, screen.y * 0.3f});
        return;
    }
    // Keep the finger on the screen: lift it near an edge and put it down again in the middle.
    const float fingerX = _finger.Position().x;
    if (fingerX < screen.x * 0.1f || fingerX > screen.x * 0.9f) {
        _finger.Lift(world);
        return;
    }
    const float aim = _hand ? _hand->Aim(best, player.x, now, dt) : best;
    const float wanted = (aim - player.x) / dt; // pixels this frame, at a swerve speed of 1
    _finger.Drag(world, std::clamp(wanted, -INPUT_STEP, INPUT_STEP));
}

const std::vector<TrackSight::Piece>& AutoplayBot::Seen(float playerZ, float farthest) {
    const std::vector<TrackSight::Piece>& pieces = _sight.Pieces();
    if (_readGathering != _sight.Gatherings() || _misread.size() != pieces.size()) {
        // A new level in sight: which of its pieces this player will misread is drawn once, in
        // track order.
        _readGathering = _sight.Gatherings();
        _misread.assign(pieces.size(), 0.0f);
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].kind != TrackSight::Kind::Item && !pieces[i].moving)
                _misread[i] = _hand->DrawMisreading();
        }
    }
    // Seen right once the stack's front item is close to it. Only the pieces GatherNear reads are
    // brought up to date, from the first ahead to the first past farthest: the others are not
    // looked at this frame.
    const float front = _stackSize > 0 ? _itemZ[static_cast<size_t>(_stackSize - 1)] : playerZ;
    _seen.resize(pieces.size());
    for (size_t i = _sight.FirstAhead(); i < pieces.size(); ++i) {
        _seen[i] = pieces[i];
        const bool misread = !(_misread[i] == 0.0f || _seen[i].z.x - front < PlayerHand::CLOSE);
        if (misread) _seen[i].x += Vec2(_misread[i]);
        if (pieces[i].z.x - ITEM_DEPTH > farthest) break; // as GatherNear stops
    }
    return _seen;
}

// Behind this z no piece can matter again: the character and the stack only run on, and a piece
// is weighed while the character or the back of the stack is within a unit of it at most.
float AutoplayBot::Passed(float playerZ) const {
    const float stackBack = _stackSize > 0 ? _itemZ[0] : playerZ;
    return std::min(playerZ, stackBack) - PASSED_MARGIN;
}

// How far ahead pieces can matter: the lookahead of loose items and the stack's front item
// horizon seconds on.
float AutoplayBot::Farthest(float playerZ, const StackLine& line) const {
    const float stackFront = _stackSize > 0 ? _itemZ[static_cast<size_t>(_stackSize - 1)] : playerZ;
    return std::max(playerZ + _lookahead, stackFront + line.speed * _horizon);
}

// The pieces that matter now: loose items the character can still reach within the lookahead, and
// the pieces the stacked items will cross within the horizon (seconds).
void AutoplayBot::GatherNear(const std::vector<TrackSight::Piece>& pieces, float playerZ,
                             const StackLine& line, float farthest, double now) {
    _near.clear();
    _crossings.clear();
    const float stackFront = _stackSize > 0 ? _itemZ[static_cast<size_t>(_stackSize - 1)] : playerZ;
    const float stackBack = _stackSize > 0 ? _itemZ[0] : playerZ;
    // The pieces behind the passed z are not looked at any more.
    for (size_t i = _sight.FirstAhead(); i < pieces.size(); ++i) {
        const TrackSight::Piece& piece = pieces[i];
        if (piece.z.x - ITEM_DEPTH > farthest) break; // nearest first
        if (piece.gone) continue;
        if (piece.kind == TrackSight::Kind::Item) {
            if (_stackSize >= STACK_LIMIT) continue;
            const float from = piece.z.x - BODY_HALF, to = piece.z.y + BODY_HALF;
            if (to < playerZ || from > playerZ + _lookahead) continue;
            Near near{&piece, 1.0f / (1.0f + 0.25f * std::max(0.0f, from - playerZ))};
            Weigh(near);
            _near.push_back(near);
            continue;
        }
        if (_stackSize == 0) continue;
        const bool gate = piece.kind == TrackSight::Kind::Gate;
        // A gate across the whole track is passed wherever the character runs: no choice in it.
        if (gate && piece.x.x <= line.trackLo && piece.x.y >= line.trackHi) continue;
        if (piece.z.y + ITEM_DEPTH < stackBack) continue; // the whole stack is past it
        // Last, as it reads the stack's looks: a gate that would change none of the items.
        if (gate) {
            ReadLooks();
            if (_gateValues[static_cast<size_t>(piece.gate)] <= 0.0f) continue;
        }
        const float seconds = std::max(0.0f, piece.z.x - ITEM_DEPTH - stackFront) / line.speed;
        Near near{&piece, 1.0f / (1.0f + 0.5f * seconds)};
        ForeseeCrossings(near, line, now);
        if (near.crossings == 0) continue;
        Weigh(near);
        _near.push_back(near);
    }
}

void AutoplayBot::Weigh(Near& near) const {
    const TrackSight::Piece& piece = *near.piece;
    near.kind = piece.kind;
    switch (piece.kind) {
    case TrackSight::Kind::Item:
        near.lo = piece.x.x - BODY_HALF;
        near.hi = piece.x.y + BODY_HALF;
        near.gain = ITEM_VALUE * near.weight;
        break;
    case TrackSight::Kind::Gate:
        near.gain = WithGate(near, static_cast<int>(near.crossings), 0.0f);
        break;
    case TrackSight::Kind::Hazard:
    case TrackSight::Kind::Hand:
        near.cost = HAZARD_COST;
        near.perItem = ITEM_LOSS;
        break;
    case TrackSight::Kind::Sell:
        near.cost = SELL_COST;
        near.perItem = ITEM_LOSS * 0.5f;
        break;
    }
}

// When each stacked item will cross the piece, and where the piece will be then.
void AutoplayBot::ForeseeCrossings(Near& near, const StackLine& line, double now) {
    const TrackSight::Piece& piece = *near.piece;
    near.firstCrossing = static_cast<uint32_t>(_crossings.size());
    const bool swinging = piece.moving && piece.swing.Known();
    // Where a piece that stays put spans is the same for every item: worked out once.
    Crossing still{};
    if (!swinging) {
        for (int k = 0; k < 3; ++k) {
            still.lo[k] = piece.x.x;
            still.hi[k] = piece.x.y;
        }
        Widen(still);
    }
    for (int i = 0; i < _stackSize; ++i) {
        const float enter = (piece.z.x - ITEM_DEPTH - _itemZ[static_cast<size_t>(i)]) / line.speed;
        const float leave = (piece.z.y + ITEM_DEPTH - _itemZ[static_cast<size_t>(i)]) / line.speed;
        if (leave < 0.0f || enter > _horizon) continue;
        _crossings.push_back(still); // filled in where it is kept
        Crossing& c = _crossings.back();
        c.item = i;
        c.time[0] = std::max(0.0f, enter);
        c.time[1] = std::max(0.0f, (enter + leave) * 0.5f);
        c.time[2] = leave;
        if (swinging) {
            for (int k = 0; k < 3; ++k) {
                const float centre = piece.swing.XAt(now + c.time[k]);
                c.lo[k] = centre - piece.halfWidth;
                c.hi[k] = centre + piece.halfWidth;
            }
            Widen(c);
        }
        c.from = _itemX[static_cast<size_t>(i)];
        c.settleBase = _settleBase[static_cast<size_t>(i)];
    }
    near.crossings = static_cast<uint32_t>(_crossings.size()) - near.firstCrossing;
    FindClearStretch(near, line);
}

// The spans the item must be in to touch the piece, from where the piece spans at the moments.
void AutoplayBot::Widen(Crossing& c) {
    c.spanLo = std::min({c.lo[0], c.lo[1], c.lo[2]}) - (ITEM_HALF + MARGIN);
    c.spanHi = std::max({c.hi[0], c.hi[1], c.hi[2]}) + (ITEM_HALF + MARGIN);
    c.testLo = c.spanLo - SLACK;
    c.testHi = c.spanHi + SLACK;
    for (int k = 0; k < 3; ++k) {
        c.reachLo[k] = c.lo[k] - (ITEM_HALF + MARGIN);
        c.reachHi[k] = c.hi[k] + (ITEM_HALF + MARGIN);
    }
}

// The candidates for which every crossing of the piece fails the first test of Crosses: an item
// left of a crossing's span stays left of it while heading left of the span's low end, and the
// same on the right; an item inside a span (or an unordered figure) leaves no stretch clear.
void AutoplayBot::FindClearStretch(Near& near, const StackLine& line) const {
    near.clearFrom = -UNBOUNDED;
    near.clearTo = UNBOUNDED;
    for (uint32_t k = near.firstCrossing; k < near.firstCrossing + near.crossings; ++k) {
        const Crossing& c = _crossings[k];
        const float from = c.from;
        const float lo = c.testLo, hi = c.testHi;
        if (from < lo) {
            near.clearTo = std::min(near.clearTo, lo - line.offset - CLEAR_MARGIN);
        } else if (from > hi) {
            near.clearFrom = std::max(near.clearFrom, hi - line.offset + CLEAR_MARGIN);
        } else {
            near.clearTo = -UNBOUNDED;
            return;
        }
    }
}

// Whether the stacked item of the crossing, heading for target, is inside the piece at any of its
// moments. On its way the item is always between where it is and where it heads: a piece clear of
// that stretch is never met, and its moments need no working out.
bool AutoplayBot::Crosses(const Crossing& c, float target, float move) {
    if (std::max(c.from, target) < c.testLo || std::min(c.from, target) > c.testHi) return false;
    return Reaches(c, target, move);
}

// The moments of Crosses.
bool AutoplayBot::Reaches(const Crossing& c, float target, float move) {
    const float from = c.from;
    // The line takes up a sideways move item by item: the character first, then each item a
    // little later than the one before.
    const float settle = c.settleBase + move;
    for (int k = 0; k < 3; ++k) {
        // A moment past the settling takes the whole share: the settling time is never below
        // zero, so the quotient is 1 or more there and the bound makes it whole.
        const float share = std::min(1.0f, c.time[k] / settle);
        const float itemX = from + (target - from) * share;
        if (itemX >= c.reachLo[k] && itemX <= c.reachHi[k]) return true;
    }
    return false;
}

AutoplayBot::Way AutoplayBot::WayOf(size_t candidate) const {
    const float x = _candidateX[candidate];
    return {x, x + _lineOffset, std::fabs(x - _playerX) / LATERAL_SPEED};
}

// The best candidate, the first of equal scores. A candidate is scored in full only when a bound
// of its score can beat the best one so far. The first scored is the last frame's choice, mostly
// still the best or near it; the others are weighed outward from the character's x on either
// side, where the cost of the move only grows and the items left to take only dwindle, so that
// past the first whose bound for the rest of its side falls short none on that side can win.
size_t AutoplayBot::Choose() {
    ListGains();
    _lost.resize(_near.size());
    const size_t count = _candidateX.size();
    const size_t first = _lastChoice < count ? _lastChoice : 0;
    Contest contest{count, -UNBOUNDED}; // none yet
    Consider(first, Side::Right, contest);
    if (first != 0) Consider(0, Side::Right, contest);
    const auto split = std::lower_bound(_candidateX.begin() + 1, _candidateX.end(), _playerX);
    const size_t right = static_cast<size_t>(split - _candidateX.begin());
    for (size_t i = right; i < count; ++i) {
        if (i != first && !Consider(i, Side::Right, contest)) break;
    }
    for (size_t i = right; i-- > 1;) {
        if (i != first && !Consider(i, Side::Left, contest)) break;
    }
    _lastChoice = contest.best;
    return contest.best;
}

// The pieces that can add to a score, each with the most it adds and where: an item where the
// character takes it, a gate outside its clear stretch, as if every item that crosses it were
// changed.
void AutoplayBot::ListGains() {
    _gains.clear();
    for (const Near& near : _near) {
        if (near.kind == TrackSight::Kind::Item) _gains.push_back({near.lo, near.hi, 0.0f, 0.0f, near.gain});
        if (near.kind == TrackSight::Kind::Gate)
            _gains.push_back({-UNBOUNDED, UNBOUNDED, near.clearFrom, near.clearTo, near.gain});
    }
}

// Scores the candidate if it can win. False when neither it nor any farther out on its side can.
//
// Each bound sums as Score does, in the pieces' order, from a start no lower and with a step no
// lower for each piece: a loss left out, a gate's gain at its most, an item's gain where it could
// be taken (for those farther out, a gate's gain anywhere). A rounded sum only grows with its
// terms, so each bound is at least the score.
bool AutoplayBot::Consider(size_t candidate, Side side, Contest& contest) {
    const float x = _candidateX[candidate];
    const float start = -MOVE_COST * std::fabs(x - _playerX);
    float most = start;    // this candidate's
    float farther = start; // of this one and those farther out: the items not behind it
    for (const Gain& gain : _gains) {
        most = gain.Adds(x) ? most + gain.most : most;
        const bool ahead = side == Side::Right ? x <= gain.hi : x >= gain.lo;
        farther = ahead ? farther + gain.most : farther;
    }
    if (farther < contest.bestScore) return false;
    if (!contest.CanWin(candidate, most)) return true;
    const Way way = WayOf(candidate);
    bool whole = true;
    const float bound = WithLosses(way, whole);
    if (!contest.CanWin(candidate, bound)) return true;
    const float score = whole ? bound : Score(way);
    if (contest.CanWin(candidate, score)) {
        contest.bestScore = score;
        contest.best = candidate;
    }
    return true;
}

// The pieces add up in their order, from the cost of the move, in one sum for both passes over a
// way, so that the bound and the score cannot come to add in different orders. Weighing (the first
// pass) works the losses out and keeps them, and takes each gate outside its clear stretch at its
// most: a bound as in Consider, and the score itself when no gate is in the way (whole). The losses
// mostly show already that a candidate cannot win, and cost less to work out than the count of a
// gate's crossings. Scoring (the second pass) counts those crossings and reads the kept losses.
float AutoplayBot::Sum(const Way& way, bool weighing, bool& whole) {
    float score = -MOVE_COST * std::fabs(way.x - _playerX);
    whole = true;
    for (size_t p = 0; p < _near.size(); ++p) {
        const Near& near = _near[p];
        switch (near.kind) {
        case TrackSight::Kind::Item:
            score = WithItem(near, way, score);
            break;
        case TrackSight::Kind::Gate:
            if (near.Clear(way.x)) {
                score = WithGate(near, 0, score);
            } else if (weighing) {
                whole = false;
                score = score + near.gain;
            } else {
                score = WithGate(near, CountMet(near, way), score);
            }
            break;
        case TrackSight::Kind::Hazard:
        case TrackSight::Kind::Hand:
        case TrackSight::Kind::Sell:
            if (weighing) _lost[p] = Lost(near, way);
            score = WithLoss(near, _lost[p], score);
            break;
        }
    }
    return score;
}

float AutoplayBot::WithItem(const Near& near, const Way& way, float score) {
    const bool on = way.x >= near.lo && way.x <= near.hi;
    return on ? score + near.gain : score;
}

// A gate changes every item that passes it.
float AutoplayBot::WithGate(const Near& near, int passing, float score) const {
    const float value = _gateValues[static_cast<size_t>(near.piece->gate)];
    const float items = static_cast<float>(_stackSize);
    return score + value * static_cast<float>(passing) / items * near.weight;
}

// A hazard, the hand or a sell gate takes the first item it meets and every item after it: a cost
// for the meeting and one for each item lost.
float AutoplayBot::WithLoss(const Near& near, int lost, float score) {
    if (lost <= 0) return score;
    return score - (near.cost + near.perItem * static_cast<float>(lost)) * near.weight;
}

// Nothing is lost in the clear stretch.
int AutoplayBot::Lost(const Near& near, const Way& way) const {
    return near.Clear(way.x) ? 0 : _stackSize - FirstMet(near, way);
}

// The first stacked item the piece meets (the stack's size when none does): the crossings come in
// stack order.
int AutoplayBot::FirstMet(const Near& near, const Way& way) const {
    for (uint32_t k = near.firstCrossing; k < near.firstCrossing + near.crossings; ++k) {
        const Crossing& c = _crossings[k];
        if (Crosses(c, way.target, way.move)) return c.item;
    }
    return _stackSize;
}

int AutoplayBot::CountMet(const Near& near, const Way& way) const {
    int met = 0;
    for (uint32_t k = near.firstCrossing; k < near.firstCrossing + near.crossings; ++k)
        met += Crosses(_crossings[k], way.target, way.move) ? 1 : 0;
    return met;
}

} // namespace app
