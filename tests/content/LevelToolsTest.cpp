// The maker's tools: the check of a level folder lists every fault of every file, and the map
// picture of a level is drawn and written.
#include "content/LevelTools.h"

#include "content/LevelLoader.h"
#include "content/LevelMapRaster.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace content;
using platform::Vec4;

namespace {

class LevelFolder : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("bakeline-tools-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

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
    EXPECT_TRUE(CheckLevels(dir).empty()) << CheckLevels(dir).front();
}

TEST_F(LevelFolder, EveryFaultOfEveryFileIsListed) {
    // a.json breaks the loader's rules, b.json loads but breaks the design rules, c.json is missing.
    Write("a.json",
          R"({"endLine": 130, "pieces": [{"type": "item", "z": 95, "stage": "muffin"}], "speed": 2})");
    std::string crowded;
    for (int i = 0; i < 21; ++i)
        crowded += std::string(i ? "," : "") + R"({"type": "item", "y": 0, "z": )" +
                   std::to_string(90 + 2 * i) + "}";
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
    const std::vector<std::string> errors = CheckLevels(dir / "nowhere");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("index.json: (file)"), std::string::npos) << errors[0];
}

// The width and height a PNG file declares in its header.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    auto word = [&](int at) {
        return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) |
               (uint32_t{header[at + 2]} << 8) | uint32_t{header[at + 3]};
    };
    const bool png = header[1] == 'P' && header[2] == 'N' && header[3] == 'G';
    return png ? std::make_pair(word(16), word(20)) : std::make_pair(0u, 0u);
}

TEST_F(LevelFolder, TheMapIsAPictureOfTheWholeTrack) {
    LevelLoad load = ParseLevel(R"({"name": "Map", "endLine": 130, "pieces": [
        {"type": "item", "y": 0, "z": 95, "stage": "cake", "toppings": ["cream"]},
        {"type": "gate", "tag": "Flour", "z": 100}, {"type": "pit", "side": "left", "z": 110},
        {"type": "abyss", "z": 118}, {"type": "hand", "x": 2, "z": 122}]})",
                                "map.json", 85.6f);
    ASSERT_TRUE(load.level);
    std::string error;
    ASSERT_TRUE(DrawLevelMap(*load.level, dir / "map.png", error)) << error;
    const auto [width, height] = PngSize(dir / "map.png");
    EXPECT_GT(width, 300u);
    // Taller for a longer track: 14 pixels a unit from 6 before the start to 6 past the end line.
    EXPECT_NEAR(static_cast<double>(height), (130.0 - 85.6 + 12.0) * 14.0 + 154.0, 2.0);

    EXPECT_FALSE(DrawLevelMap(*load.level, dir / "no-such-folder" / "map.png", error));
    EXPECT_NE(error.find("cannot write the picture"), std::string::npos) << error;
}

TEST(LevelMapRaster, BlendsShapesAndText) {
    LevelMapRaster raster(40, 20, {1.0f, 1.0f, 1.0f, 1.0f});
    raster.FillRect(2.0f, 2.0f, 10.5f, 6.0f, {1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(raster.At(5, 4).g, 0.0f);
    // A pixel half covered takes half the colour.
    EXPECT_NEAR(raster.At(10, 4).g, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(raster.At(12, 4).g, 1.0f);
    raster.FillCircle(30.0f, 10.0f, 4.0f, {0.0f, 0.0f, 1.0f, 0.5f});
    EXPECT_NEAR(raster.At(30, 10).r, 0.5f, 0.01f);

    std::string error;
    EXPECT_FALSE(raster.LoadFont("/nowhere/font.ttf", error));
    EXPECT_NE(error.find("/nowhere/font.ttf"), std::string::npos);
    EXPECT_EQ(raster.Text(0.0f, 0.0f, "no font", 12.0f, Vec4(0.0f)), 0.0f) << "nothing drawn without a font";
    ASSERT_TRUE(raster.LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error)) << error;
    // Multi-byte letters are one glyph each, as wide as the same word's plain letters allow.
    EXPECT_NEAR(raster.TextWidth("\xc2\xb7", 12.0f), raster.TextWidth(".", 12.0f), 3.0f);
    LevelMapRaster text(60, 20, {1.0f, 1.0f, 1.0f, 1.0f});
    ASSERT_TRUE(text.LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error));
    EXPECT_GT(text.Text(2.0f, 2.0f, "Map", 14.0f, {0.0f, 0.0f, 0.0f, 1.0f}), 10.0f);
    int inked = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            inked += text.At(x, y).r < 0.5f ? 1 : 0;
    EXPECT_GT(inked, 10);
}

} // namespace
