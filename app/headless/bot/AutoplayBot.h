#pragma once
#include "app/headless/bot/Finger.h"
#include "app/headless/bot/PlayerHand.h"
#include "app/headless/bot/PlayerProfile.h"
#include "app/headless/bot/TrackSight.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/scene/Ref.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class World;
} // namespace platform

namespace game {
class GameManager;
class IStackable;
class Stacker;
} // namespace game

namespace app {

// Plays the game as a player would: it looks at the screen (the pieces on the track ahead, the
// stack, the buttons that are shown, the wallet label) and acts only through the pointer, tapping
// buttons where they are drawn and dragging to steer. It steers toward items and gates that change
// its cakes and away from obstacles, pits, the hand and sell gates, presses start, sell and claim,
// buys a café zone when the wallet holds its price, and now and then buys and wears a skin.
//
// Its own choices draw on its own generator, never the world's, so a bot does not change what the
// game draws. A player profile other than the expert puts a person's hand between its choices and
// the finger (PlayerHand): late, wandering, overshooting, now and then misreading a lane, and
// looking less far ahead.
class AutoplayBot {
public:
    // Cafés take at most 18 items and the trays hold 20: past this the bot lets items lie.
    static constexpr int STACK_LIMIT = 18;
    // How often a skin is bought when the wallet allows, per visit of the start screen.
    static constexpr float SKIN_CHANCE = 0.35f;

    explicit AutoplayBot(uint64_t seed = 1, const PlayerProfile& profile = PlayerProfile::Expert());
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    // Looks and acts for the coming frame; call before each step of the world.
    void Act(platform::World& world, double dt);

    // What the bot is about, for messages ("steering", "shop: buying Mint").
    const std::string& Doing() const { return _doing; }
    int SkinsBought() const { return _skinsBought; }
    const PlayerProfile& Profile() const { return _profile; }

private:
    friend class AutoplayBotProbe; // the tests: weighs every candidate in full against the choice
    enum class ShopStep { None, Open, Buy, Select, Close };
    // The pieces that matter this frame, with the stretch of the character's z where they do.
    struct Near {
        const TrackSight::Piece* piece;
        float weight;
        TrackSight::Kind kind = TrackSight::Kind::Item;
        uint32_t firstCrossing = 0; // its entries in _crossings
        uint32_t crossings = 0;
        // Heading for an x strictly between these, no stacked item can meet the piece: every
        // crossing lies wholly to one side of the item's way there (empty when some item is in
        // its span already).
        float clearFrom = 0.0f;
        float clearTo = 0.0f;
        // What it brings, worked out once for all the ways weighed (Weigh): an item's gain and
        // the x where the character takes it, a gate's gain when it changes every item that
        // crosses it, a loss's cost and cost per item.
        float lo = 0.0f, hi = 0.0f;
        float gain = 0.0f;
        float cost = 0.0f, perItem = 0.0f;
        bool Clear(float x) const { return x > clearFrom && x < clearTo; }
    };
    // One stacked item crossing a piece: three moments of the crossing and where the piece spans
    // then (a mover as foreseen from its swing).
    struct Crossing {
        int item;
        float time[3];
        float lo[3];
        float hi[3];
        float spanLo, spanHi; // the sideways span the item must be in, at any moment, to touch the piece
        // What the test of each candidate reads, worked out once: where the item is, the span
        // with the slack of the first test, the piece widened by the item's reach at each moment,
        // and the part of the line's settling time owed to the item's place in the stack.
        float from = 0.0f;
        float testLo = 0.0f, testHi = 0.0f;
        float reachLo[3] = {}, reachHi[3] = {};
        float settleBase = 0.0f;
    };

    void AtStart(platform::World& world);
    void Steer(platform::World& world, const game::GameManager& manager, float dt);
    void AtFinish(platform::World& world);
    void AtWin(platform::World& world);
    bool TapNamed(platform::World& world, const char* name);
    bool TryBuyZone(platform::World& world);
    bool Shop(platform::World& world);
    // Where the stack's first item rides relative to the character (ahead along z, and sideways
    // when the body has been shifted), and how fast the run goes.
    struct StackLine {
        float lead = 1.6f;
        float offset = 0.0f;
        float speed = 5.0f;
        float trackLo = -2.5f; // the sideways span the stack's items can cover
        float trackHi = 2.5f;
    };
    // The pieces as this player reads them: the expert reads the track as it is; a misread piece
    // is seen a lane aside until it is close.
    // farthest: where the pieces that can matter end (Farthest).
    const std::vector<TrackSight::Piece>& Seen(float playerZ, float farthest);
    float Farthest(float playerZ, const StackLine& line) const;
    float Passed(float playerZ) const;
    // farthest: where the pieces that can matter end (Farthest).
    void GatherNear(const std::vector<TrackSight::Piece>& pieces, float playerZ, const StackLine& line,
                    float farthest, double now);
    void ForeseeCrossings(Near& near, const StackLine& line, double now);
    void Weigh(Near& near) const;
    static void Widen(Crossing& crossing);
    void FindClearStretch(Near& near, const StackLine& line) const;
    // One candidate's way: where the character steers, where the stack's items head (x plus the
    // line's offset) and the settling time the character's own sideways move adds.
    struct Way {
        float x;
        float target;
        float move;
    };
    Way WayOf(size_t candidate) const;
    static bool Crosses(const Crossing& crossing, float target, float move);
    static bool Reaches(const Crossing& crossing, float target, float move);
    // The index of the candidate to steer for.
    size_t Choose();
    // The best candidate so far and its score.
    struct Contest {
        size_t best;
        float bestScore;
        // Whether a candidate whose score is at most this can still win: of equal scores the
        // first wins.
        bool CanWin(size_t candidate, float most) const {
            return most > bestScore || (most == bestScore && candidate < best);
        }
    };
    // The candidates past the first, from the character's x outward.
    enum class Side { Left, Right };
    bool Consider(size_t candidate, Side side, Contest& contest);
    void ListGains();
    float Sum(const Way& way, bool weighing, bool& whole);
    // Sum's two passes: the bound with the losses worked out, and the score.
    float WithLosses(const Way& way, bool& whole) { return Sum(way, true, whole); }
    float Score(const Way& way) {
        bool whole = true;
        return Sum(way, false, whole);
    }
    static float WithItem(const Near& near, const Way& way, float score);
    float WithGate(const Near& near, int passing, float score) const;
    static float WithLoss(const Near& near, int lost, float score);
    int Lost(const Near& near, const Way& way) const;
    int FirstMet(const Near& near, const Way& way) const;
    int CountMet(const Near& near, const Way& way) const;
    // Where the stacked items are; their looks (what each gate would bring) only when asked.
    void ReadStack(game::Stacker* stacker);
    void ReadLooks();
    static const platform::GameObject* SeenItem(const platform::Ref<game::IStackable>& entry);
    platform::Button* FindButton(platform::World& world, const char* name);
    void Wait(float seconds) { _cooldown = seconds; }

    platform::Random _random;
    PlayerProfile _profile;
    std::unique_ptr<PlayerHand> _hand; // none for the expert
    float _lookahead;
    float _horizon;
    std::vector<TrackSight::Piece> _seen;
    std::vector<float> _misread; // by piece, the sideways error it is read with
    uint32_t _readGathering = 0;
    Finger _finger;
    TrackSight _sight;
    std::string _doing;
    float _cooldown = 0.0f;
    float _onScreen = 0.0f; // seconds the current screen has been up
    int _lastState = -1;
    bool _shopDecided = false;
    ShopStep _shop = ShopStep::None;
    std::string _product;
    int _skinsBought = 0;
    int _stackSize = 0;
    platform::Ref<game::Stacker> _stacker; // the stack read this frame
    bool _looksRead = false;
    // What each ingredient gate would bring the stack now, by TrackSight::GATE_TAGS index.
    std::array<float, 9> _gateValues{};
    std::vector<Crossing> _crossings;
    // Where each stacked item is now, in stack order (the first taken nearest the character).
    static constexpr int MAX_SEEN_ITEMS = 64;
    std::array<float, MAX_SEEN_ITEMS> _itemX{};
    std::array<float, MAX_SEEN_ITEMS> _itemZ{};
    // By place in the stack, the part of the line's settling time owed to it.
    std::array<float, MAX_SEEN_ITEMS> _settleBase{};
    std::vector<Near> _near;
    // The sideways places weighed this frame: the character's x, then the track from side to side.
    std::vector<float> _candidateX;
    platform::Vec2 _gridBounds{0.0f}; // the track's bounds the places after the first were laid out for
    // The frame's character x and the line's offset, for the ways of the candidates.
    float _playerX = 0.0f;
    float _lineOffset = 0.0f;
    // The pieces that can add to a score, in their order (ListGains).
    struct Gain {
        float lo, hi;             // the candidates' x it can add at
        float clearFrom, clearTo; // save those strictly between these
        float most;
        bool Adds(float x) const { return x >= lo && x <= hi && !(x > clearFrom && x < clearTo); }
    };
    std::vector<Gain> _gains;
    std::vector<int> _lost; // by piece in _near, the items its loss takes on the way weighed last
    size_t _lastChoice = 0; // the candidate chosen last, the first scored the next time
    // Buttons found by name, kept while they live.
    struct KnownButton {
        std::string name;
        platform::Ref<platform::Button> button;
    };
    std::vector<KnownButton> _buttons;
};

} // namespace app
