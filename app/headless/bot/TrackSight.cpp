#include "app/headless/bot/TrackSight.h"

#include "game/Tags.h"
#include "game/flow/Level.h"
#include "game/stack/StackableCube.h"
#include "game/track/HandFree.h"
#include "game/track/Obstacle.h"
#include "game/track/PitLeft.h"
#include "game/track/PitRight.h"
#include "game/track/Sell2.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace app {

using namespace platform;

const char* const TrackSight::GATE_TAGS[9] = {
    game::tags::FLOUR, game::tags::DOUGH,  game::tags::CAKE,   game::tags::CAKE2,    game::tags::KING_CAKE,
    game::tags::CREAM, game::tags::CREAM2, game::tags::CHERRY, game::tags::CHOCOLATE};

namespace {

// Looking for a new level costs a walk over every object; a few times a second is enough.
constexpr uint64_t SEARCH_EVERY_FRAMES = 15;
// Where the run has left nothing behind yet.
constexpr float NOTHING_PASSED = -std::numeric_limits<float>::infinity();

int GateIndex(const GameObject& object) {
    for (int i = 0; i < 9; ++i) {
        if (object.tag == TrackSight::GATE_TAGS[i]) return i;
    }
    return -1;
}

bool Under(const Transform& transform, const Transform& root) {
    for (const Transform* t = &transform; t != nullptr; t = t->Parent()) {
        if (t == &root) return true;
    }
    return false;
}

} // namespace

void TrackSight::Swing::See(float x, double time) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    if (lastTime >= 0.0 && time > lastTime && x != lastX) {
        const int now = x > lastX ? 1 : -1;
        if (direction != 0 && now != direction) {
            turnX[0] = turnX[1];
            turnTime[0] = turnTime[1];
            turnX[1] = lastX;
            turnTime[1] = lastTime;
            ++turns;
        }
        direction = now;
    }
    lastX = x;
    lastTime = time;
}

float TrackSight::Swing::XAt(double time) const {
    // Between two turning points lies half a swing of a sine: middle, reach and half period.
    const double half = turnTime[1] - turnTime[0];
    if (half <= 1e-3) return lastX;
    const float middle = (turnX[0] + turnX[1]) * 0.5f;
    const float reach = (turnX[1] - turnX[0]) * 0.5f; // signed: > 0 when the last turn was at the right
    const double phase = (time - turnTime[1]) / half * static_cast<double>(math::PI);
    return middle + reach * static_cast<float>(std::cos(phase));
}

void TrackSight::Forget() {
    _level.Reset();
    _pieces.clear();
    _movers.clear();
    _firstAhead = 0;
    _passed = NOTHING_PASSED;
    _searched = false;
}

bool TrackSight::FindLevel(World& world) {
    if (_level) return true;
    const uint64_t frame = world.GetTime().frameCount;
    if (_searched && frame - _lastSearch < SEARCH_EVERY_FRAMES) return false;
    _searched = true;
    _lastSearch = frame;
    for (const auto& object : world.Objects()) {
        if (object->IsMarkedForDestroy() || object->GetComponent<game::Level>() == nullptr) continue;
        _level = object.get();
        _pieces.clear();
        Gather(*object);
        ++_gatherings;
        return true;
    }
    return false;
}

void TrackSight::Gather(GameObject& level) {
    std::vector<Transform*> open{&level.GetTransform()};
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        Classify(t->GetGameObject());
        for (Transform* child : t->Children())
            open.push_back(child);
    }
    for (Piece& piece : _pieces)
        Refresh(piece);
    std::sort(_pieces.begin(), _pieces.end(), [](const Piece& a, const Piece& b) { return a.z.x < b.z.x; });
    _movers.clear();
    _firstAhead = 0;
    _passed = NOTHING_PASSED;
    for (size_t i = 0; i < _pieces.size(); ++i) {
        if (_pieces[i].moving) _movers.push_back(static_cast<uint32_t>(i));
    }
}

void TrackSight::Classify(GameObject& object) {
    BoxCollider* box = object.GetComponent<BoxCollider>();
    if (box == nullptr) return;
    Piece piece;
    piece.object = &object;
    piece.box = box;
    if (object.GetComponent<game::StackableCube>() != nullptr) {
        piece.kind = Kind::Item;
    } else if (object.GetComponent<game::Obstacle>() != nullptr ||
               object.GetComponent<game::PitLeft>() != nullptr ||
               object.GetComponent<game::PitRight>() != nullptr ||
               object.tag == game::tags::STATIC_OBSTACLE || object.tag == game::tags::DYNAMIC_OBSTACLE) {
        piece.kind = Kind::Hazard;
    } else if (object.GetComponent<game::HandFree>() != nullptr || object.tag == game::tags::HAND_FREE2) {
        piece.kind = Kind::Hand;
    } else if (object.GetComponent<game::Sell2>() != nullptr || object.tag == game::tags::SELL) {
        piece.kind = Kind::Sell;
    } else if (const int gate = GateIndex(object); gate >= 0) {
        piece.kind = Kind::Gate;
        piece.gate = gate;
    } else {
        return;
    }
    piece.moving = object.tag == game::tags::DYNAMIC_OBSTACLE;
    _pieces.push_back(piece);
}

void TrackSight::Refresh(Piece& piece) {
    GameObject* object = piece.object.Get();
    BoxCollider* box = piece.box.Get();
    if (object == nullptr || box == nullptr || !object->ActiveInHierarchy() || !box->IsEnabled()) {
        // A hazard whose box is off is harmless; an item without one is being carried.
        piece.gone = true;
        return;
    }
    if (piece.kind == Kind::Item && !Under(object->GetTransform(), _level->GetTransform())) {
        piece.gone = true; // taken into the stack
        return;
    }
    piece.gone = false;
    // A loose item lies where it was first seen until it is taken: its box need not be read again.
    if (piece.kind == Kind::Item && piece.placed) return;
    piece.placed = true;
    Vec3 lo(0.0f), hi(0.0f);
    box->WorldBox().Bounds(lo, hi);
    if (piece.moving) {
        piece.halfWidth = (hi.x - lo.x) * 0.5f;
        piece.swing.See((lo.x + hi.x) * 0.5f, object->GetWorld().GetTime().time);
        piece.x = {piece.swing.minX - piece.halfWidth, piece.swing.maxX + piece.halfWidth};
    } else {
        piece.x = {lo.x, hi.x};
    }
    piece.z = {lo.z, hi.z};
}

void TrackSight::Look(World& world, float farthest, float depth, float passed) {
    if (!FindLevel(world)) return;
    if (passed < _passed) _firstAhead = 0; // the run went back: nothing lies behind for good
    _passed = passed;
    while (_firstAhead < _pieces.size() && _pieces[_firstAhead].z.y < passed)
        ++_firstAhead;
    size_t i = _firstAhead;
    while (i < _pieces.size()) {
        Piece& piece = _pieces[i++];
        if (Watched(piece)) Refresh(piece);
        if (piece.z.x - depth > farthest) break; // nearest first: nothing after it is read
    }
    for (const uint32_t mover : _movers) {
        // Watched the whole time it can still be met.
        if (mover >= i && _pieces[mover].z.y >= passed && Watched(_pieces[mover])) Refresh(_pieces[mover]);
    }
}

// Loose items and still hazards stay put: only what can change is looked at again, and a piece
// that is gone stays gone, save the hand, which closes and opens.
bool TrackSight::Watched(const Piece& piece) {
    if (piece.gone && piece.kind != Kind::Hand) return false;
    return piece.moving || piece.kind == Kind::Item || piece.kind == Kind::Hand;
}

} // namespace app
