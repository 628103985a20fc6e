// The maker's tool: the check of a level folder lists every fault of every file.
#include "content/LevelTools.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace content;

namespace {

// Gives each test an empty folder under the system's temporary directory, named after the test.
class LevelFolder : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("bakeline-tools-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override {
        // The folder name is the same on every run, so files left by a run that ended before
        // TearDown must go first, or they would mix with this test's.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

    // True when any message contains the part; false for an empty list. It leaves the order of the
    // faults open.
    static bool Names(const std::vector<std::string>& errors, const std::string& part) {
        for (const std::string& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(LevelFolder, ASoundFolderHasNoFaults) {
    Write("a.json", R"({"endLine": 130, "pieces": [{"type": "item", "y": 0, "z": 95},
        {"type": "obstacle", "kind": "static", "x": 2, "z": 105, "width": 1.5}]})");
    Write("index.json", R"({"levels": ["a.json"]})");
    // The second call is made only on failure, to print the first fault.
    EXPECT_TRUE(CheckLevels(dir).empty()) << CheckLevels(dir).front();
}

TEST_F(LevelFolder, EveryFaultOfEveryFileIsListed) {
    // a.json breaks the loader's rules, b.json loads but breaks the design rules, c.json is missing.
    Write("a.json",
          R"({"endLine": 130, "pieces": [{"type": "item", "z": 95, "stage": "muffin"}], "speed": 2})");
    std::string crowded;
    // One item over the limit of 20, at z 90 to 130, all before the end line at 135. The sixth,
    // items[5], lands at z 100, inside the Flour gate added below.
    for (int i = 0; i < 21; ++i)
        crowded += std::string(i ? "," : "") + R"({"type": "item", "y": 0, "z": )" +
                   std::to_string(90 + 2 * i) + "}";
    // Each group breaks one design rule. The static pair covers x -3 to 0 and 0 to 3, closing the
    // track at z 125. The sweepers reach half their width plus the sweep, 1.5 each way: -0.2 to
    // 2.8 and -2.8 to 0.2, so each leaves a side open but a long stack meets both. The Cream gate
    // spans -3 to 1 and the Cherry gate 0 to 3, overlapping between 0 and 1.
    Write("b.json", R"({"endLine": 135, "pieces": [)" + crowded + R"(,
        {"type": "gate", "tag": "Flour", "z": 100},
        {"type": "obstacle", "kind": "static", "x": -1.5, "z": 125, "width": 3},
        {"type": "obstacle", "kind": "static", "x": 1.5, "z": 125, "width": 3},
        {"type": "obstacle", "kind": "dynamic", "x": 1.3, "z": 116, "sweep": 1, "width": 1},
        {"type": "obstacle", "kind": "dynamic", "x": -1.3, "z": 120, "sweep": 1, "width": 1},
        {"type": "gate", "tag": "Cream", "z": 132, "x": -1, "width": 4},
        {"type": "gate", "tag": "Cherry", "z": 132, "x": 1.5, "width": 3},
        {"type": "decoration", "mesh": "tree", "x": -8, "z": 100}]})");
    Write("index.json", R"({"levels": ["a.json", "b.json", "c.json"]})");
    const std::vector<std::string> errors = CheckLevels(dir);
    // Loader faults give an index into the file's pieces, while design faults count within one
    // type, as in items[5] or decorations[0].
    const char* expected[] = {
        "a.json: pieces[0].stage: expected one of start",
        "a.json: speed: unknown key",
        "c.json: (file)",
        "b.json: pieces: expected at most 20 items",
        "b.json: items[5]: expected an item clear of the pieces, got one at (0, 100) inside the \"Flour\" "
        "gate",
        "b.json: pieces: expected a free lane past the static obstacle at z 125",
        "b.json: pieces: expected a lane a full stack can keep past the moving obstacle at z 120",
        "b.json: pieces: expected the gates at z 132 side by side",
        "b.json: decorations[0].mesh: expected a mesh the renderer has, got \"tree\"",
    };
    for (const char* part : expected)
        EXPECT_TRUE(Names(errors, part)) << part;
}

TEST_F(LevelFolder, AMissingIndexIsOneFault) {
    // The subfolder is never created, so even the index cannot be read.
    const std::vector<std::string> errors = CheckLevels(dir / "nowhere");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("index.json: (file)"), std::string::npos) << errors[0];
}

} // namespace
