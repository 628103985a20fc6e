// The level map pictures of the makers' tools: a map of a level is drawn and written, and the
// raster under it blends shapes and text.
#include "app/levelmaps/LevelMapPainter.h"
#include "app/levelmaps/LevelMapRaster.h"
#include "content/LevelLoader.h"
#include "tests/render/PngFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace content;
using namespace app;
using platform::Vec4;

namespace {

class MapFolder : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("bakeline-maps-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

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

TEST_F(MapFolder, TheMapIsAPictureOfTheWholeTrack) {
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

// The raster counts rows from the top, as the page is read; the buffer under it keeps them from
// the bottom. The PNG must come out the right way up, and a pasted picture is cut at the edges.
TEST_F(MapFolder, ThePictureIsWrittenTopRowFirstAndPastesAreCut) {
    const Vec4 white{1.0f, 1.0f, 1.0f, 1.0f}, red{1.0f, 0.0f, 0.0f, 1.0f}, blue{0.0f, 0.0f, 1.0f, 1.0f};
    LevelMapRaster raster(8, 6, white);
    raster.FillRect(0.0f, 0.0f, 8.0f, 2.0f, red);
    LevelMapRaster stamp(3, 3, blue);
    raster.Draw(stamp, 6, 4);
    EXPECT_EQ(raster.At(7, 5), blue);
    EXPECT_EQ(raster.At(5, 5), white);
    EXPECT_EQ(raster.At(6, 3), white);

    std::string error;
    ASSERT_TRUE(raster.WritePng(dir / "top.png", error)) << error;
    const render::PixelBuffer back = rendertest::LoadPng((dir / "top.png").string());
    ASSERT_EQ(back.Width(), 8);
    ASSERT_EQ(back.Height(), 6);
    // The buffer read back has row 0 at the bottom: the red band is its last two rows.
    EXPECT_EQ(back.At(0, 5), red);
    EXPECT_EQ(back.At(0, 4), red);
    EXPECT_EQ(back.At(0, 3), white);
    EXPECT_EQ(back.At(7, 0), blue);
    EXPECT_EQ(back.At(5, 0), white);
}

} // namespace
