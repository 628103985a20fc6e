// Damage done to a save file behind the store's back: cut short, or with bits flipped. Whatever the
// damage, opening the file either gives exactly the values that were saved, or moves the file aside
// with a warning and starts afresh; it never gives changed values without a word.
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr size_t PAGE = 4096; // SQLite's default page size, which the store keeps
// An integer whose four bytes are easy to find in the file: "ZZZZ".
constexpr int32_t MARKED_INT = 0x5A5A5A5A;

// A save of a few pages: keys and values like the game's, some long enough to spill over pages.
Store::Values SavedValues() {
    Store::Values values = {
        {"index-level", 7},
        {"MoneyOnLevel", 1250},
        {"BuyZone1", 1},
        {"BuyZone2", 1},
        {"Value", MARKED_INT},
        {"selectedKey:color000x", std::string("Mintcolor")},
        {"000x-money-p-329104392909-exemple1", 48},
    };
    for (int i = 0; i < 60; ++i) {
        values.emplace("skin-" + std::to_string(i), std::string(90 + i, static_cast<char>('a' + i % 26)));
        values.emplace("level-best-" + std::to_string(i), i * 37);
    }
    return values;
}

// The bytes of a cleanly closed save holding SavedValues (the log folded into the main file).
std::string SavedBytes() {
    TempDir dir;
    const fs::path file = dir / "save.db";
    {
        SqliteStoreOpening opened = OpenSqliteStore(file);
        EXPECT_EQ(opened.error, "");
        for (const auto& [key, value] : SavedValues()) {
            if (const auto* n = std::get_if<int32_t>(&value))
                opened.store->SetInt(key, *n);
            else
                opened.store->SetString(key, std::get<std::string>(value));
        }
        EXPECT_TRUE(opened.store->Flush());
    }
    EXPECT_FALSE(fs::exists(dir / "save.db-wal"));
    return ReadBytes(file);
}

struct Damage {
    std::string name;
    std::string bytes;
};

std::vector<Damage> Truncations(const std::string& saved) {
    std::set<size_t> sizes;
    for (size_t boundary = 0; boundary < saved.size() + PAGE; boundary += PAGE) {
        for (const size_t size : {boundary - 1, boundary, boundary + 1}) {
            if (size < saved.size()) sizes.insert(size); // boundary 0 - 1 wraps and is left out
        }
    }
    std::vector<Damage> out;
    for (size_t size : sizes)
        out.push_back({"cut to " + std::to_string(size) + " bytes", saved.substr(0, size)});
    return out;
}

std::string Flipped(std::string bytes, size_t at, int bit) {
    bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
    return bytes;
}

// Every bit of one byte in the middle of each marked key or value. SQLite may keep more than one
// copy of a key (in a leaf, and in an interior page where it only steers the search); every copy is
// hit in turn.
std::vector<Damage> FlipsInKeysAndValues(const std::string& saved) {
    const std::string marks[] = {"BuyZone1", "selectedKey:color000x", "Mintcolor", "index-level",
                                 std::string(4, 'Z')};
    std::vector<Damage> out;
    for (const std::string& mark : marks) {
        size_t copies = 0;
        for (size_t at = saved.find(mark); at != std::string::npos; at = saved.find(mark, at + 1)) {
            ++copies;
            for (int bit = 0; bit < 8; ++bit) {
                const size_t hit = at + mark.size() / 2;
                out.push_back({"bit " + std::to_string(bit) + " of '" + mark + "' at " + std::to_string(hit),
                               Flipped(saved, hit, bit)});
            }
        }
        EXPECT_GT(copies, 0u) << "'" << mark << "' is not in the file";
    }
    return out;
}

// Every bit of SQLite's 100-byte file header: page size, format numbers, counters, our marks.
std::vector<Damage> FlipsInTheHeader(const std::string& saved) {
    std::vector<Damage> out;
    for (size_t at = 0; at < 100; ++at) {
        for (int bit = 0; bit < 8; ++bit)
            out.push_back(
                {"header bit " + std::to_string(bit) + " at " + std::to_string(at), Flipped(saved, at, bit)});
    }
    return out;
}

std::vector<Damage> RandomFlips(const std::string& saved, int count) {
    std::mt19937 random(314159);
    std::vector<Damage> out;
    for (int i = 0; i < count; ++i) {
        const size_t at = random() % saved.size();
        const int bit = static_cast<int>(random() % 8);
        out.push_back(
            {"random bit " + std::to_string(bit) + " at " + std::to_string(at), Flipped(saved, at, bit)});
    }
    return out;
}

std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
            out.push_back(entry.path());
    }
    return out;
}

// The keys whose values differ between two sets of entries, for a short failure message.
std::string Differences(const Store::Values& got, const Store::Values& want) {
    std::string out;
    for (const auto& [key, value] : got) {
        auto it = want.find(key);
        if (it == want.end() || it->second != value) out += " '" + key + "'";
    }
    for (const auto& [key, value] : want) {
        if (got.find(key) == got.end()) out += " missing '" + key + "'";
    }
    return out;
}

struct Tally {
    int identical = 0;
    int movedAside = 0;
};

void CheckDamage(const Damage& damage, const Store::Values& saved, Tally& tally) {
    SCOPED_TRACE(damage.name);
    TempDir dir;
    const fs::path file = dir / "save.db";
    WriteBytes(file, damage.bytes);
    SqliteStoreOpening opened = OpenSqliteStore(file);
    ASSERT_EQ(opened.error, "");
    ASSERT_TRUE(opened.store);
    if (opened.warnings.empty()) {
        EXPECT_TRUE(opened.store->Entries() == saved)
            << "changed values were loaded without a warning:" << Differences(opened.store->Entries(), saved);
        ++tally.identical;
        return;
    }
    ASSERT_EQ(opened.warnings.size(), 1u) << opened.warnings[0];
    EXPECT_NE(opened.warnings[0].find("damaged"), std::string::npos) << opened.warnings[0];
    EXPECT_TRUE(opened.store->Entries().empty());
    const std::vector<fs::path> aside = AsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), damage.bytes) << "the damaged file was not kept as it was";
    EXPECT_NE(opened.warnings[0].find(aside[0].string()), std::string::npos) << opened.warnings[0];
    ++tally.movedAside;
}

TEST(SqliteStoreDamage, ACutSaveIsNeverLoadedWithChangedValues) {
    const std::string saved = SavedBytes();
    ASSERT_GE(saved.size(), 4 * PAGE) << "the save should span several pages";
    Tally tally;
    for (const Damage& damage : Truncations(saved))
        CheckDamage(damage, SavedValues(), tally);
    EXPECT_GT(tally.movedAside, 0);
}

TEST(SqliteStoreDamage, AFlippedBitInAKeyOrValueIsNoticed) {
    const std::string saved = SavedBytes();
    Tally tally;
    for (const Damage& damage : FlipsInKeysAndValues(saved))
        CheckDamage(damage, SavedValues(), tally);
    EXPECT_GT(tally.movedAside, 0);
}

TEST(SqliteStoreDamage, AFlippedBitInTheFileHeaderLoadsTheSavedValuesOrIsMovedAside) {
    const std::string saved = SavedBytes();
    Tally tally;
    for (const Damage& damage : FlipsInTheHeader(saved))
        CheckDamage(damage, SavedValues(), tally);
    EXPECT_GT(tally.movedAside, 0);
}

TEST(SqliteStoreDamage, RandomBitFlipsLoadTheSavedValuesOrAreMovedAside) {
    const std::string saved = SavedBytes();
    Tally tally;
    for (const Damage& damage : RandomFlips(saved, 300))
        CheckDamage(damage, SavedValues(), tally);
    std::printf("300 random bit flips: %d loaded the saved values, %d moved aside\n", tally.identical,
                tally.movedAside);
}

} // namespace
