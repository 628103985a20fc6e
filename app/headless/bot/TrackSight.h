#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Ref.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace platform {
class BoxCollider;
class GameObject;
class World;
} // namespace platform

namespace app {

// What a player sees of the track: the pieces of the current level with the space they take on it.
// The pieces are gathered once per level (the level object's tree) and their places refreshed as
// the run goes on; a moving hazard keeps the whole range it has been seen to sweep.
class TrackSight {
public:
    enum class Kind { Item, Gate, Hazard, Sell, Hand };
    // The ingredient tags of the gates, in this order.
    static const char* const GATE_TAGS[9];

    // A mover's swing from side to side as watched: the turning points it has been seen at give
    // its middle, reach and period, and the last one where in the swing it is.
    struct Swing {
        float lastX = 0.0f;
        double lastTime = -1.0;
        int direction = 0;             // +1 moving right, -1 left, 0 not known yet
        int turns = 0;                 // turning points seen
        float turnX[2] = {0.0f, 0.0f}; // the last two turning points
        double turnTime[2] = {0.0, 0.0};
        float minX = 1e9f, maxX = -1e9f; // every centre seen

        void See(float x, double time);
        // Known once two turning points have been seen.
        bool Known() const { return turns >= 2; }
        // The centre's x at a time to come.
        float XAt(double time) const;
    };

    struct Piece {
        Kind kind = Kind::Item;
        int gate = -1; // a gate's ingredient: its index in GATE_TAGS
        platform::Ref<platform::GameObject> object;
        platform::Ref<platform::BoxCollider> box;
        platform::Vec2 x{0.0f}; // lowest and highest world x it covers (a mover: all it was seen at)
        platform::Vec2 z{0.0f}; // nearest and farthest world z
        bool moving = false;
        bool gone = false;      // collected, destroyed or hidden: no longer on the track
        bool placed = false;    // an item's place has been read (it stays there until taken)
        float halfWidth = 0.0f; // a mover's own half width
        Swing swing;            // a mover's watched motion
    };

    // Refreshes the pieces from the level on screen. Call once per frame while playing. The pieces
    // are read nearest first up to the first whose near end, less depth, lies past farthest; the
    // ones after it are left as they were, save the movers, whose swing is watched all along. A
    // loose item stays where it lies until the character takes it, so one left unread meanwhile
    // reads the same when it comes near.
    //
    // passed: a z the run has left behind for good (it only grows while a level is played). The
    // pieces from the first one up to the first that reaches past it are no longer looked at, nor
    // are movers that end before it; a smaller figure than the last one (a level begun again)
    // looks at every piece again.
    void Look(platform::World& world, float farthest, float depth, float passed);
    // The pieces, nearest first.
    const std::vector<Piece>& Pieces() const { return _pieces; }
    // The pieces before this one lie behind the passed z of the last Look.
    size_t FirstAhead() const { return _firstAhead; }
    // How many times the pieces have been gathered afresh (a new level in sight).
    uint32_t Gatherings() const { return _gatherings; }
    void Forget();

private:
    bool FindLevel(platform::World& world);
    void Gather(platform::GameObject& level);
    void Classify(platform::GameObject& object);
    void Refresh(Piece& piece);
    static bool Watched(const Piece& piece);

    platform::Ref<platform::GameObject> _level;
    std::vector<Piece> _pieces;
    std::vector<uint32_t> _movers; // the moving pieces, by index in _pieces
    size_t _firstAhead = 0;
    float _passed = -std::numeric_limits<float>::infinity(); // the passed z of the last Look
    uint64_t _lastSearch = 0;
    bool _searched = false;
    uint32_t _gatherings = 0;
};

} // namespace app
