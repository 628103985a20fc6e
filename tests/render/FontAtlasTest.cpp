/*
 * Bakes an atlas from the default font into bytes, then loads those bytes into a second atlas,
 * once intact for a comparison and once for each of several kinds of damage. Both tests are
 * skipped when the font itself can't be loaded, since there is then nothing to bake.
 */
#include "render/model/FontAtlas.h"

#include "render/model/RenderSettings.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A baked atlas reads back as the atlas that was baked: the web build ships one instead of the font.
TEST(FontAtlas, ABakedAtlasReadsBackAsItWasBaked) {
    render::FontAtlas baked;
    std::string error;
    if (!baked.Load(render::RenderSettings::DefaultFontPath(), error)) GTEST_SKIP() << error;
    render::FontAtlas read;
    ASSERT_TRUE(read.LoadFromMemory(baked.Baked(), "font.atlas", error)) << error;
    EXPECT_EQ(read.Height(), baked.Height());
    EXPECT_EQ(read.Pixels(), baked.Pixels());
    EXPECT_EQ(read.LineHeight(), baked.LineHeight());
    EXPECT_EQ(read.Descent(), baked.Descent());
    // The samples are a letter, the space, the euro sign and a code point too large for 16 bits.
    // Both atlases are compared with each other, not with the requested code, so a font may answer
    // with another glyph as long as both do.
    for (uint32_t c : {uint32_t{'A'}, uint32_t{' '}, uint32_t{0x20AC}, uint32_t{0x1F600}}) {
        const render::Glyph* a = baked.Find(c);
        const render::Glyph* b = read.Find(c);
        ASSERT_NE(b, nullptr) << c;
        EXPECT_EQ(b->codepoint, a->codepoint);
        EXPECT_EQ(b->quadMin, a->quadMin);
        EXPECT_EQ(b->quadMax, a->quadMax);
        EXPECT_EQ(b->uvMin, a->uvMin);
        EXPECT_EQ(b->uvMax, a->uvMax);
        EXPECT_EQ(b->advance, a->advance);
    }
}

// A damaged atlas is refused with a message naming it, and nothing of it is kept.
TEST(FontAtlas, ADamagedBakedAtlasIsRefusedByName) {
    render::FontAtlas source;
    std::string error;
    if (!source.Load(render::RenderSettings::DefaultFontPath(), error)) GTEST_SKIP() << error;
    const std::vector<uint8_t> good = source.Baked();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    std::vector<uint8_t> cut(good.begin(), good.end() - 100);
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 12);
    std::vector<uint8_t> wide = good;
    // Byte 9 is the second byte of a little-endian width that starts at byte 8: 0x0400 becomes
    // 0x0500. The pixels no longer fit the header, yet the header is what gets the blame.
    wide[9] ^= 0x01; // the width, 1024 → 1280
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    const Case cases[] = {
        {"the pixels cut short", cut, "cut short"},
        {"only the tag and part of the header", headerOnly, "broken header"},
        {"another width", wide, "broken header"},
        {"a byte too many", longer, "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh atlas for each case keeps an earlier load from deciding what IsLoaded returns.
        render::FontAtlas read;
        EXPECT_FALSE(read.LoadFromMemory(c.bytes, "damaged.atlas", error));
        EXPECT_NE(error.find("damaged.atlas"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(read.IsLoaded());
    }
}

} // namespace
