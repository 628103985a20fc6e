#pragma once
#include "app/headless/balance/BalanceRecord.h"
#include "app/headless/bot/Autoplay.h"
#include "content/LevelFile.h"
#include "platform/core/Math.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace game {
class IStackable;
}

namespace app {

// Watches the stack while a run is on and notes every item that leaves it on the track, and what
// took it: the piece that now holds it (a pit, a hand, a sell gate), a block that hid it, or else
// the piece of the level file that stands where it was (the first item to go in a frame is the
// one that met the piece; the ones after it go with it). It only looks: the game runs the same
// with or without it.
class DropWatcher final : public Autoplay::FrameWatcher {
public:
    explicit DropWatcher(const std::vector<content::LevelFile>& levels) : _levels(levels) {}

    bool AfterFrame(platform::World& world, std::string& error) override;

    // What the level that just ended brought (items taken, the drops), and a fresh start for the next.
    void TakeLevel(int& taken, std::vector<ItemDrop>& drops);

    // The kind of piece of the level that stands at (x, z): "block", "sweeper", "pit", "abyss",
    // "hand", "sell gate", or "other" when none is near.
    static const char* KindAt(const content::LevelFile& level, float x, float z);

private:
    static const char* TakenBy(const game::IStackable* item, platform::Vec3& at);

    struct Held {
        platform::Ref<game::IStackable> item;
        platform::Vec3 at{0.0f};
    };

    const std::vector<content::LevelFile>& _levels;
    std::vector<Held> _held;
    std::vector<Held> _now;
    std::vector<platform::Ref<game::IStackable>> _taken;
    std::vector<ItemDrop> _drops;
};

} // namespace app
