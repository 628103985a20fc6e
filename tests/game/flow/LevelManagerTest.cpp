/*
 * Follows the level index from the store to the built level, the two labels, the player's start
 * and the fog, and back to the store. The scene's constructor already builds the level, so most
 * tests read results without stepping a frame, and a chosen index must be in the store beforehand.
 * An index outside the templates is brought to the nearest one, while the start positions and fogs
 * cover just the first ten levels.
 */
#include "tests/game/support/GameFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

std::vector<ObjectTemplate> TenLevels() {
    std::vector<ObjectTemplate> levels;
    for (int i = 0; i < 10; ++i)
        levels.push_back(LevelTemplate("L" + std::to_string(i), {}));
    return levels;
}

// Puts the index into a store of its own before any scene exists, since the level is chosen while
// the scene is being built.
WorldServices WithStoredIndex(int index) {
    WorldServices services = WorldServices::Quiet();
    services.store = std::make_unique<MemoryStore>();
    services.store->SetInt("index-level", index);
    return services;
}

TEST(LevelManager, AFreshStoreBuildsTheFirstLevel) {
    GameScene s(TenLevels());
    ASSERT_NE(s.levels->CurrentLevel(), nullptr);
    EXPECT_EQ(s.levels->CurrentLevel()->name, "L0");
    // One label shows the index as it is, the other counts from one: index 0 gives LEVEL0 and
    // Lvl.1.
    EXPECT_EQ(s.levelLabel->text, "LEVEL0");
    EXPECT_EQ(s.levelLabel2->text, "Lvl.1");
    EXPECT_EQ(s.GetStore().GetInt("index-level", -1), 0);
    EXPECT_FLOAT_EQ(s.player->GetTransform().Position().z, 85.6f);
}

TEST(LevelManager, TheStoredLevelIsBuiltAndTheNextOneIsStored) {
    GameScene s(TenLevels(), WithStoredIndex(4));
    EXPECT_EQ(s.levels->CurrentLevel()->name, "L4");
    EXPECT_FLOAT_EQ(s.player->GetTransform().Position().z, -9.17f); // placed by the stored index
    EXPECT_EQ(s.gameManager->fog->GetComponent<MeshRenderer>()->GetMaterial()->name, "fog4");
    s.levels->DestroyLevel();
    s.levels->LoadNextLevel();
    EXPECT_EQ(s.levels->CurrentLevel()->name, "L5");
    EXPECT_EQ(s.GetStore().GetInt("index-level", -1), 5);
    EXPECT_EQ(s.levelLabel->text, "LEVEL5");
    EXPECT_EQ(s.levelLabel2->text, "Lvl.6");
}

TEST(LevelManager, TheLastLevelRepeats) {
    // Index 9 is the last of the ten templates, so the next level is 9 again and not 10.
    GameScene s(TenLevels(), WithStoredIndex(9));
    s.levels->LoadNextLevel();
    EXPECT_EQ(s.levels->_indexLevel, 9);
    EXPECT_EQ(s.levels->CurrentLevel()->name, "L9");
}

struct OutOfRange {
    int stored;
    int built;
};

class LevelManagerRange : public ::testing::TestWithParam<OutOfRange> {};

// A stored index outside the templates builds the nearest one, and that index is stored.
TEST_P(LevelManagerRange, BuildsTheNearestTemplate) {
    GameScene s(TenLevels(), WithStoredIndex(GetParam().stored));
    EXPECT_EQ(s.levels->_indexLevel, GetParam().built);
    EXPECT_EQ(s.levels->CurrentLevel()->name, "L" + std::to_string(GetParam().built));
    EXPECT_EQ(s.GetStore().GetInt("index-level", -1), GetParam().built);
    EXPECT_EQ(s.levelLabel->text, "LEVEL" + std::to_string(GetParam().built));
}

// Covers one step past each end and the limits of int: 10 becomes 9 and -1 becomes 0. The smallest
// int is written as a subtraction because 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(Indices, LevelManagerRange,
                         ::testing::Values(OutOfRange{10, 9}, OutOfRange{12, 9}, OutOfRange{2147483647, 9},
                                           OutOfRange{-1, 0}, OutOfRange{-2147483647 - 1, 0}));

TEST(LevelManager, DestroyLevelTwiceDestroysOnce) {
    GameScene s(TenLevels());
    // This reference turns false once the object is destroyed. The third call below comes after
    // that and must cope with a level that is already gone.
    Ref<GameObject> level = s.levels->CurrentLevel();
    s.levels->DestroyLevel();
    s.levels->DestroyLevel();
    s.Step();
    EXPECT_FALSE(level);
    s.levels->DestroyLevel();
    s.Step();
}

TEST(LevelManager, TheEndLineIsReadOnce) {
    GameScene s({LevelTemplate("L0", {}, 140.0f)});
    Level* level = s.levels->CurrentLevel()->GetComponent<Level>();
    EXPECT_FLOAT_EQ(level->YEndLinePosition(), 140.0f);
    // Moves the line after the first read. The level keeps the 140 it read then, so the line has
    // to be in its place before anyone asks for it.
    level->endLineTransform->SetPosition({0, 0, 10});
    EXPECT_FLOAT_EQ(level->YEndLinePosition(), 140.0f);
}

TEST(LevelManager, PlacementOutsideTheTenStartsLeavesThePlayer) {
    std::vector<ObjectTemplate> eleven = TenLevels();
    eleven.push_back(LevelTemplate("L10", {}));
    // With eleven templates index 10 is valid and L10 is built, but it has no start position or
    // fog: z stays at 0 and the material stays unset.
    GameScene s(eleven, WithStoredIndex(10));
    EXPECT_EQ(s.levels->CurrentLevel()->name, "L10");
    EXPECT_FLOAT_EQ(s.player->GetTransform().Position().z, 0.0f);
    EXPECT_EQ(s.gameManager->fog->GetComponent<MeshRenderer>()->GetMaterial(), nullptr);
}

} // namespace
