/*
 * Checks that the shipped levels survive a trip through their compact byte form and that damaged
 * bytes are refused with a clear message. Both tests start from the levels loaded from the shipped
 * folder and written to bytes. The first reads those bytes back and compares levels and bytes; the
 * second alters copies of them and looks at the error that Read reports. The changes to the bytes
 * rely on the layout of the header, so they must follow it if it changes.
 */
#include "content/CompactLevels.h"

#include "content/LevelLoader.h"
#include "content/MainScene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<content::LevelFile> Shipped() {
    content::LevelSetLoad load = content::LoadLevelSet(content::ShippedLevelsFolder());
    EXPECT_TRUE(load.errors.empty()) << load.errors.front();
    // The move is needed: a member of a local is not moved on return by itself, and the whole list
    // would be copied.
    return std::move(load.levels);
}

// The shipped levels come back from their compact form as they were read from their files.
TEST(CompactLevels, TheShippedLevelsReadBackAsTheyWereWritten) {
    const std::vector<content::LevelFile> levels = Shipped();
    ASSERT_FALSE(levels.empty());
    const std::vector<uint8_t> bytes = content::CompactLevels::Write(levels);
    const content::LevelSetLoad back = content::CompactLevels::Read(bytes, "levels.compact");
    ASSERT_TRUE(back.errors.empty()) << back.errors.front();
    ASSERT_EQ(back.levels.size(), levels.size());
    // Writing the levels again must give the same bytes. This also covers what the format stores
    // but the loop below does not compare, such as the contents of gates and obstacles.
    EXPECT_EQ(content::CompactLevels::Write(back.levels), bytes);
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i].file);
        const content::LevelFile& a = levels[i];
        const content::LevelFile& b = back.levels[i];
        EXPECT_EQ(b.file, a.file);
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.startZ, a.startZ);
        EXPECT_EQ(b.endLine, a.endLine);
        // Stops here on a mismatch, as the loop below indexes both lists with the same k.
        ASSERT_EQ(b.items.size(), a.items.size());
        for (size_t k = 0; k < a.items.size(); ++k) {
            EXPECT_EQ(b.items[k].position, a.items[k].position);
            EXPECT_EQ(b.items[k].toppings, a.items[k].toppings);
        }
        EXPECT_EQ(b.gates.size(), a.gates.size());
        EXPECT_EQ(b.obstacles.size(), a.obstacles.size());
        EXPECT_EQ(b.decorations.size(), a.decorations.size());
    }
}

// Damaged bytes give one message naming the file, and no level.
TEST(CompactLevels, DamagedBytesAreRefusedByName) {
    const std::vector<uint8_t> good = content::CompactLevels::Write(Shipped());
    std::vector<uint8_t> cut(good.begin(), good.end() - 3);
    std::vector<uint8_t> longer = good;
    longer.push_back(7);
    std::vector<uint8_t> other = good;
    other[0] = 'X';
    std::vector<uint8_t> huge = good;
    // Four 0xff bytes give the same huge count in either byte order.
    huge[8] = huge[9] = huge[10] = huge[11] = 0xff; // the number of levels
    // Keeps the first twelve bytes, which end with the count at 8 to 11, and sets that count to
    // zero: a complete header with nothing after it.
    std::vector<uint8_t> none(good.begin(), good.begin() + 12);
    none[8] = none[9] = none[10] = none[11] = 0;
    const std::vector<uint8_t> empty;
    const struct {
        const char* name;
        // The table refers to the vectors above instead of copying them, so they have to be
        // declared before it and outlive it.
        const std::vector<uint8_t>& bytes;
        const char* says;
    } cases[] = {
        {"cut short", cut, "ends in the middle"},
        {"a byte too many", longer, "more follows"},
        {"another kind of file", other, "another kind of file"},
        {"a count beyond the file", huge, "longer than the file"},
        {"no level", none, "holds no level"},
        {"empty", empty, "another kind of file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const content::LevelSetLoad load = content::CompactLevels::Read(c.bytes, "levels.compact");
        EXPECT_TRUE(load.levels.empty());
        ASSERT_EQ(load.errors.size(), 1u);
        EXPECT_NE(load.errors[0].find("levels.compact"), std::string::npos) << load.errors[0];
        EXPECT_NE(load.errors[0].find(c.says), std::string::npos) << load.errors[0];
    }
}

} // namespace
