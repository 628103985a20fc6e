/*
 * Exercises ParseLevel on texts held in the source and LoadLevelSet on real files in a temporary
 * folder. The first half compares one rich sample field by field, then sends a table of broken
 * texts through a single parameterised body that searches the returned messages. The second half
 * writes the level files and index.json before each load, because the loader is handed only a
 * directory. The wording of the messages is itself under test, so rewording one in the loader
 * means editing the expectations here as well.
 */
#include "content/LevelLoader.h"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>

using namespace content;

namespace {

// Every z lies between the start of 85.6 that the test passes and the end line at 130, since a
// piece outside that span is refused. The tree at x -8 is accepted although the table below
// refuses an item at x 7: decorations may stand beside the track.
const char* GOOD = R"({
  "name": "Warm-up",
  "endLine": 130,
  "fog": [0.9, 0.8, 0.7],
  "pieces": [
    {"type": "item", "x": -1, "z": 95},
    {"type": "item", "x": 1, "z": 98, "stage": "cake", "toppings": ["cream", "chocolate"]},
    {"type": "gate", "tag": "Flour", "z": 105},
    {"type": "gate", "tag": "Cream", "z": 110, "x": 1.5, "width": 3, "machine": "cream", "side": "left"},
    {"type": "obstacle", "kind": "static", "x": 2, "z": 112, "width": 1.5},
    {"type": "obstacle", "kind": "dynamic", "z": 114, "sweep": 2, "period": 3},
    {"type": "pit", "side": "right", "z": 116},
    {"type": "abyss", "z": 118, "length": 4},
    {"type": "sell", "z": 120, "x": -1.5, "width": 3},
    {"type": "hand", "x": 0, "z": 122},
    {"type": "decoration", "mesh": "tree", "x": -8, "z": 100, "scale": 2, "color": [0.2, 0.6, 0.3]}
  ]
})";

TEST(LevelLoader, AGoodFileGivesEveryPiece) {
    LevelLoad load = ParseLevel(GOOD, "good.json", 85.6f);
    // front() is evaluated only when the assertion fails, which means the list has an entry; on
    // success the streamed part never runs.
    ASSERT_TRUE(load.errors.empty()) << load.errors.front();
    // Has to stop the test here, because the next line dereferences the optional.
    ASSERT_TRUE(load.level);
    const LevelFile& l = *load.level;
    EXPECT_EQ(l.name, "Warm-up");
    EXPECT_FLOAT_EQ(l.endLine, 130.0f);
    EXPECT_FLOAT_EQ(l.fogColor.g, 0.8f);
    // Fatal on a wrong count, as items[1] is indexed right after.
    ASSERT_EQ(l.items.size(), 2u);
    EXPECT_EQ(l.items[1].stage, ItemStage::Cake);
    EXPECT_EQ(l.items[1].toppings, (std::vector<Topping>{Topping::Cream, Topping::Chocolate}));
    ASSERT_EQ(l.gates.size(), 2u);
    // Pieces are sorted into one list per type in file order, so gates[1] is pieces[3] of the
    // text.
    EXPECT_EQ(l.gates[1].side, Side::Left);
    EXPECT_EQ(l.gates[1].machine, "cream");
    EXPECT_EQ(l.obstacles.size(), 2u);
    EXPECT_TRUE(l.obstacles[1].dynamic);
    EXPECT_EQ(l.pits.size(), 1u);
    EXPECT_EQ(l.abysses.size(), 1u);
    EXPECT_EQ(l.sells.size(), 1u);
    EXPECT_EQ(l.hands.size(), 1u);
    EXPECT_EQ(l.decorations.size(), 1u);
}

struct BadCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    const char* text;
    const char* field;    // the message names this field
    const char* expected; // and says what was expected
};

class BadLevel : public ::testing::TestWithParam<BadCase> {};

// A row passes when no level comes back, every message starts with the file name, and at least one
// message carries both the field and the expectation.
TEST_P(BadLevel, GivesAMessageNamingTheFileAndTheField) {
    const BadCase& c = GetParam();
    // The table's numbers lean on this start of 40: z 50 and 60 are valid places, z 10 is behind
    // the start, and an end line of 45 falls short of the required 40 + 20 = 60.
    LevelLoad load = ParseLevel(c.text, "level3.json", 40.0f);
    EXPECT_FALSE(load.level);
    ASSERT_FALSE(load.errors.empty());
    bool found = false;
    for (const std::string& e : load.errors) {
        // rfind with position 0 can match only at the very beginning, so this is a starts-with
        // test.
        EXPECT_EQ(e.rfind("level3.json: ", 0), 0u) << e;
        // The separators on both sides force a match of the whole field path: "pieces" is not
        // satisfied by a message about "pieces[0].z". Field and expectation must sit in the same
        // message, though not necessarily the first one.
        if (e.find(std::string(": ") + c.field + ": ") != std::string::npos &&
            e.find(c.expected) != std::string::npos)
            found = true;
    }
    EXPECT_TRUE(found) << "first message: " << load.errors.front();
}

// Faults of the document as a whole are filed under "(file)", the others under the path of the
// key. Column 13 in the 1e400 row is where the number begins: the brace, nine characters of quoted
// key, the colon and a space come first. 1e300 fits a double but not a float, whose limit is about
// 3.4e38, so that row expects "a finite number" rather than the range message of -2e308.
INSTANTIATE_TEST_SUITE_P(
    Files, BadLevel,
    ::testing::Values(
        BadCase{"NotJson", "{ endLine: 1", "(file)", "valid JSON"},
        // The reader throws a range error of its own for these, not a syntax error.
        BadCase{"EndLinePastDouble", R"({"endLine": 1e400, "pieces": []})", "endLine",
                "expected valid JSON, got a number past the range of a double at line 1, column 13"},
        BadCase{"PieceNumberPastDouble", R"({"endLine": 100, "pieces": [{"type": "item"}, {"z": -2e308}]})",
                "pieces[1].z", "a number past the range of a double"},
        BadCase{"NotAnObject", "[1, 2]", "(file)", "an object"},
        BadCase{"NoEndLine", R"({"pieces": []})", "endLine", "a number"},
        BadCase{"EndLineText", R"({"endLine": "far", "pieces": []})", "endLine", "a number"},
        BadCase{"EndLineInTheFinish", R"({"endLine": 170, "pieces": []})", "endLine",
                "before the finish area"},
        BadCase{"EndLineBeforeStart", R"({"endLine": 45, "pieces": []})", "endLine", "20 past the start"},
        BadCase{"UnknownTopKey", R"({"endLine": 100, "pieces": [], "speed": 3})", "speed", "unknown key"},
        BadCase{"PiecesNotAList", R"({"endLine": 100, "pieces": {}})", "pieces", "a list of pieces"},
        BadCase{"UnknownType", R"({"endLine": 100, "pieces": [{"type": "cookie", "z": 50}]})",
                "pieces[0].type", "one of item"},
        BadCase{"UnknownStage",
                R"({"endLine": 100, "pieces": [{"type": "item", "z": 50, "stage": "muffin"}]})",
                "pieces[0].stage", "one of start"},
        BadCase{"UnknownTag", R"({"endLine": 100, "pieces": [{"type": "gate", "tag": "flour", "z": 50}]})",
                "pieces[0].tag", "one of Flour"},
        BadCase{"OffTheTrack", R"({"endLine": 100, "pieces": [{"type": "item", "x": 7, "z": 50}]})",
                "pieces[0].x", "a place on the track"},
        BadCase{"BehindTheStart", R"({"endLine": 100, "pieces": [{"type": "item", "z": 10}]})", "pieces[0].z",
                "between the start"},
        BadCase{"PastTheEndLine", R"({"endLine": 100, "pieces": [{"type": "sell", "z": 101}]})",
                "pieces[0].z", "between the start"},
        BadCase{"MissingZ", R"({"endLine": 100, "pieces": [{"type": "hand"}]})", "pieces[0].z", "a number"},
        BadCase{"WrongTypeX", R"({"endLine": 100, "pieces": [{"type": "hand", "z": 60, "x": "left"}]})",
                "pieces[0].x", "a number"},
        BadCase{"UnknownPieceKey",
                R"({"endLine": 100, "pieces": [{"type": "pit", "side": "left", "z": 60, "depth": 2}]})",
                "pieces[0].depth", "unknown key"},
        BadCase{
            "ToppingOnDough",
            R"({"endLine": 100, "pieces": [{"type": "item", "z": 60, "stage": "dough", "toppings": ["cream"]}]})",
            "pieces[0].toppings", "only the cake forms"},
        BadCase{
            "ChocolateAlone",
            R"({"endLine": 100, "pieces": [{"type": "item", "z": 60, "stage": "cake", "toppings": ["chocolate"]}]})",
            "pieces[0].toppings", "a cream or cherry"},
        BadCase{"SideOnFlour",
                R"({"endLine": 100, "pieces": [{"type": "gate", "tag": "Flour", "z": 60, "side": "left"}]})",
                "pieces[0].side", "no side marker"},
        BadCase{"PitWithoutSide", R"({"endLine": 100, "pieces": [{"type": "pit", "z": 60}]})",
                "pieces[0].side", "one of left, right"},
        BadCase{"NaNLikeHuge", R"({"endLine": 100, "pieces": [{"type": "item", "z": 1e300}]})", "pieces[0].z",
                "a finite number"},
        BadCase{"BadFog", R"({"endLine": 100, "fog": [2, 0, 0], "pieces": []})", "fog[0]",
                "a number from 0 to 1"},
        BadCase{"BadMeshName",
                R"({"endLine": 100, "pieces": [{"type": "decoration", "mesh": "../x", "z": 60}]})",
                "pieces[0].mesh", "lower-case letters"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

class LevelSet : public ::testing::Test {
protected:
    // Built while the fixture is constructed, when the current test is already known; its name
    // gives each test of this fixture a folder of its own.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("bakeline-levels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // loader runs. Opening truncates, so writing the same name again replaces the old content.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
};

TEST_F(LevelSet, LoadsTheFilesOfTheIndexInOrderWithTheirStarts) {
    Write("a.json", R"({"endLine": 130, "pieces": [{"type": "item", "z": 90}]})");
    // 82 is past level 1's start but would be refused against the 85.6 used for the good sample,
    // so this shows that each file is checked with the start of its own index.
    Write("b.json", R"({"endLine": 130, "pieces": [{"type": "item", "z": 82}]})");
    Write("index.json", R"({"levels": ["a.json", "b.json"]})");
    LevelSetLoad set = LoadLevelSet(dir);
    ASSERT_TRUE(set.errors.empty()) << set.errors.front();
    ASSERT_EQ(set.levels.size(), 2u);
    EXPECT_FLOAT_EQ(set.levels[1].items[0].position.z, 82.0f); // level 1 starts at 81.1
}

// a.json is sound, yet no level is returned. Loading still goes on past the fault in b.json, so
// the missing third file is reported in the same pass.
TEST_F(LevelSet, ABadFileRefusesTheWholeSet) {
    Write("a.json", R"({"endLine": 130, "pieces": []})");
    Write("b.json", R"({"endLine": 130, "pieces": [{"type": "item", "z": 50}]})"); // before level 1's start
    Write("index.json", R"({"levels": ["a.json", "b.json", "missing.json"]})");
    LevelSetLoad set = LoadLevelSet(dir);
    EXPECT_TRUE(set.levels.empty());
    ASSERT_EQ(set.errors.size(), 2u);
    EXPECT_NE(set.errors[0].find("b.json: pieces[0].z"), std::string::npos) << set.errors[0];
    EXPECT_NE(set.errors[1].find("missing.json: (file)"), std::string::npos) << set.errors[1];
}

TEST_F(LevelSet, TheIndexNamesOnlyFilesOfItsFolder) {
    // This file really exists, so a name cut at the NUL would open it and leave only three errors.
    Write("a.json", R"({"endLine": 130, "pieces": []})");
    // A NUL would cut the name short when the file is opened: "a.json\0x" is not "a.json".
    Write("index.json", R"({"levels": ["../../etc/passwd", "a.json\u0000x", ".hidden", 3]})");
    LevelSetLoad set = LoadLevelSet(dir);
    ASSERT_EQ(set.errors.size(), 4u);
    // Each of the four entries is bad, so error i belongs to entry i.
    for (size_t i = 0; i < set.errors.size(); ++i)
        EXPECT_NE(set.errors[i].find(fmt::format("levels[{}]: expected a file name in this folder", i)),
                  std::string::npos)
            << set.errors[i];
    // The raw literal keeps the backslash: the message must show the NUL as a visible escape.
    EXPECT_NE(set.errors[1].find(R"(got "a.json\u0000x")"), std::string::npos) << set.errors[1];
}

// a.json is named but never written; going on to the levels after a bad index would add a second
// error and break the count of one. In the cut-off text the fault is placed at levels[1], the
// entry due after the comma.
TEST_F(LevelSet, AnIndexThatIsNotJsonIsOneFaultNamingIt) {
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {R"({"levels": ["a.json"], "version": 1e400})",
         "index.json: version: expected valid JSON, got a number past the range of a double"},
        {R"({"levels": ["a.json",)", "index.json: levels[1]: expected valid JSON, got a syntax error"},
        {R"({"levels": "a.json"})",
         "index.json: levels: expected a list of 1 to 10 file names, got \"a.json\""},
    };
    for (const auto& c : cases) {
        Write("index.json", c.text);
        LevelSetLoad set = LoadLevelSet(dir);
        ASSERT_EQ(set.errors.size(), 1u) << c.text;
        EXPECT_NE(set.errors[0].find(c.fault), std::string::npos) << set.errors[0];
    }
}

} // namespace
