// The golden run: the ten-level bot run from an empty save, at a fixed seed and 1/60 s, reduced to
// one hash per level and one for the whole run. A change that is not meant to change the game must
// leave these values as they are; a change that is meant to (a mend) updates them in the same commit
// and says why.
#include "app/headless/bot/Autoplay.h"
#include "app/session/SceneQuery.h"
#include "game/flow/GameManager.h"
#include "game/shop/ShopManager.h"
#include "game/stack/Stacker.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"
#include "tests/app/HeadlessFixture.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

// FNV-1a over the bytes fed to it: simple, and the same on every build.
class Digest {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            _hash ^= p[i];
            _hash *= 1099511628211ull;
        }
    }
    void Int(int64_t v) { Bytes(&v, sizeof v); }
    void Text(std::string_view s) {
        Int(static_cast<int64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    // Positions on a grid of a thousandth of a unit, so the hash reads what a player could see.
    void Position(platform::Vec3 p) {
        for (float c : {p.x, p.y, p.z})
            Int(std::isfinite(c) ? static_cast<int64_t>(std::llround(static_cast<double>(c) * 1000.0)) : -1);
    }
    uint64_t Value() const { return _hash; }

private:
    uint64_t _hash = 14695981039346656037ull;
};

// Reduces the game's state after every frame of a level (player and stack positions, stack size,
// game state) and at its end (stack looks, wallet, money of the level and its finish figures, every
// stored key) to one value per level.
class GoldenRun {
public:
    void AfterFrame(platform::World& world) {
        const game::Stacker* stacker = game::Stacker::instance(world);
        _level.Int(static_cast<int>(game::GameManager::Instance(world)->State));
        _level.Position(stacker->GetTransform().Position());
        auto& stacks = const_cast<game::Stacker*>(stacker)->Stacks();
        _level.Int(static_cast<int64_t>(stacks.size()));
        for (const auto& item : stacks) {
            if (const game::IStackable* s = item.Get())
                _level.Position(s->GetGameObject().GetTransform().Position());
        }
        ++_frames;
    }

    uint64_t EndLevel(platform::World& world) {
        game::Stacker* stacker = game::Stacker::instance(world);
        for (const auto& item : stacker->Stacks()) {
            if (const game::IStackable* s = item.Get())
                _level.Text(app::query::ItemLook(s->GetGameObject()).dump());
        }
        _level.Int(game::ShopManager::Money(world));
        _level.Int(game::Stacker::MoneyOnLevel(world));
        _level.Int(stacker->moneyOnLevelInt);
        _level.Int(stacker->valueElevator);
        _level.Int(static_cast<int64_t>(_frames));
        _level.Text(app::query::StoreEntries(world.GetStore()).dump());
        const uint64_t value = _level.Value();
        _run.Int(static_cast<int64_t>(value));
        _level = Digest();
        return value;
    }

    uint64_t Run() const { return _run.Value(); }

private:
    Digest _level;
    Digest _run;
    uint64_t _frames = 0;
};

constexpr int LEVELS = 10;

// The values of the run as the game plays today.
constexpr std::array<uint64_t, LEVELS> LEVEL_HASHES = {
    0x95c2917af8746984ull, 0xa3b2aa8c1f4ce373ull, 0xf699cd80ba0fd08dull, 0xf1b6f2ab254117bdull,
    0x116e0a96c70ad1e1ull, 0x38386913f332d5beull, 0x1f06133ccde6a025ull, 0xde53777e2c3a0619ull,
    0x02679d28c9adae86ull, 0x9079eba1273d5771ull,
};
constexpr uint64_t RUN_HASH = 0xe143a8ba0f2293c0ull;

TEST(GoldenRunTest, TheTenLevelBotRunFromAnEmptySaveIsUnchanged) {
    std::unique_ptr<app::GameSession> session = headless::MainSession(1);
    ASSERT_NE(session, nullptr);
    platform::World& world = session->GetWorld();
    app::Autoplay autoplay(*session, 1);
    GoldenRun golden;

    constexpr double DT = 1.0 / 60.0;
    const int frameLimit = static_cast<int>(LEVELS * 300 / DT);
    std::array<uint64_t, LEVELS> hashes{};
    size_t done = 0;
    for (int frame = 0; done < LEVELS && frame < frameLimit; ++frame) {
        const bool ended = autoplay.Frame(DT);
        golden.AfterFrame(world);
        if (ended) hashes[done++] = golden.EndLevel(world);
    }
    ASSERT_EQ(done, static_cast<size_t>(LEVELS)) << "stuck at: " << autoplay.Bot().Doing();

    std::string table;
    for (int i = 0; i < LEVELS; ++i) {
        table += fmt::format("0x{:016x}ull,{}", hashes[i], i % 4 == 3 ? "\n" : " ");
        EXPECT_EQ(hashes[i], LEVEL_HASHES[i]) << "level " << i;
    }
    EXPECT_EQ(golden.Run(), RUN_HASH) << "the run as played now:\n"
                                      << table << "\nrun 0x" << fmt::format("{:016x}", golden.Run());
}

} // namespace
