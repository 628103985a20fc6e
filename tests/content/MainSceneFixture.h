#pragma once
// The main scene in a world of its own with a fixed frame time, and the ways a player acts on it:
// pressing the named controls, steering with a finger, waiting for what the game shows.
#include "content/LevelFile.h"
#include "content/LevelLoader.h"
#include "content/MainScene.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/shop/ShopManager.h"
#include "game/stack/Stacker.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mainscene {

using namespace platform;
using namespace game;

constexpr double DT = 1.0 / 60.0;

// A level file from its JSON text, for level index `index`; fails the test on a bad text.
inline content::LevelFile LevelFromText(const std::string& text, int index = 0) {
    content::LevelLoad load = content::ParseLevel(text, "test-level.json", content::StartZOfLevel(index));
    EXPECT_TRUE(load.errors.empty()) << (load.errors.empty() ? "" : load.errors.front());
    return load.level.value_or(content::LevelFile{});
}

inline std::vector<content::LevelFile> ShippedLevels() {
    content::LevelSetLoad set = content::LoadLevelSet(content::ShippedLevelsFolder());
    EXPECT_TRUE(set.errors.empty()) << (set.errors.empty() ? "" : set.errors.front());
    return set.levels;
}

class MainSceneRun {
public:
    explicit MainSceneRun(const std::vector<content::LevelFile>& levels,
                          WorldServices services = WorldServices::Quiet())
        : world(std::move(services)) {
        problems = content::BuildMainScene(world, levels);
    }

    World world;
    std::vector<std::string> problems;

    GameManager& Game() { return *GameManager::Instance(world); }
    Stacker& Player() { return *Stacker::instance(world); }
    LevelManager& Levels() { return *Player().levelManager; }
    int32_t Wallet() { return ShopManager::Money(world); }
    int32_t MoneyOnLevel() { return Stacker::MoneyOnLevel(world); }
    Vec3 PlayerAt() { return Player().GetTransform().Position(); }
    GameObject& Named(const std::string& name) {
        GameObject* object = world.Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    bool Shown(const std::string& name) {
        GameObject* object = world.Find(name);
        return object != nullptr && object->ActiveInHierarchy();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            if (_steering) Steer();
            world.Step(DT);
        }
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / DT + 0.5)); }

    // Presses a control the way a finger would; the reason when it cannot be pressed.
    ClickReport Press(const std::string& name) {
        GameObject* object = world.Find(name);
        if (object == nullptr || object->GetComponent<Button>() == nullptr)
            return {ClickResult::Hidden, "no control named " + name};
        return world.Ui().Click(*object->GetComponent<Button>());
    }

    // Steps until the condition holds, at most `seconds`; false when it never did.
    template <class Condition>
    bool StepUntil(Condition done, double seconds) {
        const double start = world.GetTime().time;
        while (!done()) {
            if (world.GetTime().time - start > seconds) return false;
            Step();
        }
        return true;
    }

    // From now on a finger keeps the player on the lane `lane(player position, stack size)` names.
    void SteerBy(std::function<float(Vec3, size_t)> lane) {
        _lane = std::move(lane);
        _steering = true;
    }
    void SteerTo(float x) {
        SteerBy([x](Vec3, size_t) { return x; });
    }
    void LetGo() {
        if (_fingerDown) world.Input().Up(_finger);
        _fingerDown = false;
        _steering = false;
    }

private:
    void Steer() {
        Pointer& pointer = world.Input();
        if (!_fingerDown) {
            _finger = pointer.screenSize * Vec2(0.5f, 0.25f);
            pointer.Down(_finger);
            _fingerDown = true;
        }
        const Vec3 p = PlayerAt();
        // The swerve moves the player by the pointer's pixels times the frame time.
        const float wanted = (_lane(p, Player().Stacks().size()) - p.x) / static_cast<float>(DT);
        _finger.x += std::clamp(wanted, -10.0f, 10.0f);
        pointer.Move(_finger);
    }

    std::function<float(Vec3, size_t)> _lane;
    bool _steering = false;
    bool _fingerDown = false;
    Vec2 _finger{0.0f};
};

} // namespace mainscene

namespace mainscene {

// A careful player's lanes along a level, planned ahead from the level file the way a player who
// knows the level would: the most items taken, with the stack (which rides ahead of the player,
// longer with every item) kept out of everything that takes items (blocks, the whole sweep of a
// sweeper, pits, hands, sell gates). One lane step per half unit of the run at most.
class CarefulLane {
public:
    explicit CarefulLane(const content::LevelFile& level) : _start(level.startZ) {
        const int slices = static_cast<int>((level.endLine - _start) / SLICE) + 2;
        std::vector<std::array<float, LANES>> score(static_cast<size_t>(slices));
        std::vector<std::array<int, LANES>> from(static_cast<size_t>(slices));
        for (int s = slices - 1; s >= 0; --s) {
            const float z = _start + SLICE * static_cast<float>(s);
            for (int l = 0; l < LANES; ++l) {
                float best = 0.0f;
                int next = l;
                if (s + 1 < slices) {
                    best = -1e9f;
                    for (int m = std::max(0, l - 1); m <= std::min(LANES - 1, l + 1); ++m) {
                        const float v = score[static_cast<size_t>(s + 1)][static_cast<size_t>(m)] -
                                        0.01f * std::abs(m - l);
                        if (v > best) {
                            best = v;
                            next = m;
                        }
                    }
                }
                score[static_cast<size_t>(s)][static_cast<size_t>(l)] =
                    best + Items(level, LaneX(l), z) - (Danger(level, LaneX(l), z) ? 100.0f : 0.0f);
                from[static_cast<size_t>(s)][static_cast<size_t>(l)] = next;
            }
        }
        int lane = LANES / 2;
        for (int s = 0; s < slices; ++s) {
            _plan.push_back(LaneX(lane));
            lane = from[static_cast<size_t>(s)][static_cast<size_t>(lane)];
        }
    }

    float operator()(Vec3 player, size_t) const {
        const int s = static_cast<int>((player.z - _start) / SLICE) + 1;
        return _plan[static_cast<size_t>(std::clamp(s, 0, static_cast<int>(_plan.size()) - 1))];
    }

private:
    static constexpr int LANES = 9;
    static constexpr float SLICE = 0.5f;
    // How far the stack sways to the sides of its lane while it follows a swerve.
    static constexpr float SWAY = 0.35f;

    static float LaneX(int lane) { return -2.4f + 0.6f * static_cast<float>(lane); }

    // Items the player's volume takes passing z..z+SLICE in the lane.
    static float Items(const content::LevelFile& level, float x, float z) {
        float n = 0.0f;
        for (const content::ItemPiece& item : level.items)
            if (item.position.z >= z && item.position.z < z + SLICE && std::abs(item.position.x - x) < 0.8f)
                n += 1.0f;
        return n;
    }

    // Whether a stack in the lane, as long as the items up to z could make it, meets something.
    static bool Danger(const content::LevelFile& level, float x, float z) {
        float stack = 0.0f;
        for (const content::ItemPiece& item : level.items)
            stack += item.position.z < z ? 1.0f : 0.0f;
        const float z0 = z - 1.0f, z1 = z + 3.0f + 0.6f * stack;
        auto meets = [&](float bx0, float bx1, float bz0, float bz1) {
            return bz1 > z0 && bz0 < z1 && x + 0.4f + SWAY > bx0 && x - 0.4f - SWAY < bx1;
        };
        for (const content::ObstaclePiece& o : level.obstacles) {
            const float reach = o.width / 2 + (o.dynamic ? o.sweep : 0.0f);
            if (meets(o.x - reach, o.x + reach, o.z - 0.5f, o.z + 0.5f)) return true;
        }
        for (const content::PitPiece& p : level.pits) {
            const bool left = p.side == content::Side::Left;
            if (meets(left ? -4.0f : 1.4f, left ? -1.4f : 4.0f, p.z - p.length / 2, p.z + p.length / 2))
                return true;
        }
        for (const content::HandPiece& h : level.hands)
            if (meets(h.x - 0.6f, h.x + 0.6f, h.z - 0.6f, h.z + 0.6f)) return true;
        for (const content::SellPiece& s : level.sells)
            if (meets(s.x - s.width / 2, s.x + s.width / 2, s.z - 0.3f, s.z + 0.3f)) return true;
        return false;
    }

    float _start;
    std::vector<float> _plan;
};

} // namespace mainscene
