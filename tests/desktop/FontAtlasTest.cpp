// The font: found on the system, baked, and text laid out where its alignment puts it.
#include <gtest/gtest.h>

#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "app/render_gl/FontAtlas.h"
#include "engine/io/temporary_folder.h"

namespace {

using engine::HorizontalAlignment;
using engine::Rect;
using engine::TextAlignment;
using engine::VerticalAlignment;
using render_gl::FontAtlas;

const FontAtlas& font() {
    static const FontAtlas atlas(*render_gl::find_game_font(true));
    return atlas;
}

TEST(FontAtlas, DejaVuIsFoundInBothWeights) {
    const auto regular = render_gl::find_game_font(false);
    const auto bold = render_gl::find_game_font(true);
    ASSERT_TRUE(regular.has_value()) << render_gl::missing_font_message();
    ASSERT_TRUE(bold.has_value()) << render_gl::missing_font_message();
    EXPECT_NE(*regular, *bold);
    EXPECT_NE(bold->filename().string().find("Bold"), std::string::npos);
    EXPECT_NE(render_gl::missing_font_message().find("fonts-dejavu-core"), std::string::npos);
}

TEST(FontAtlas, UnreadableFontsAreNamedInTheError) {
    try {
        FontAtlas atlas("/nonexistent/font.ttf");
        FAIL() << "a missing file must not make an atlas";
    } catch (const std::runtime_error& e) {
        // The message has to carry the path, so that a user can tell which file failed.
        EXPECT_NE(std::string(e.what()).find("/nonexistent/font.ttf"), std::string::npos);
    }
}

// The atlas keeps only the font's kerning table once it is made; the pairs must still kern as the
// whole file says, baked or read back from the cache, in both weights.
TEST(FontAtlas, KerningIsTheFontFilesOwnAfterTheFileIsLetGo) {
    const engine::TemporaryFolder scratch("font-kerning");
    constexpr float line_height = 100.0f;
    for (const bool bold : {false, true}) {
        const std::filesystem::path file = *render_gl::find_game_font(bold);
        std::ifstream in(file, std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>());
        stbtt_fontinfo info{};
        ASSERT_TRUE(stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        const float units = line_height / static_cast<float>(ascent - descent);

        const FontAtlas baked(file, scratch.path());
        const FontAtlas cached(file, scratch.path());
        ASSERT_TRUE(cached.from_cache());
        int kerned = 0;
        for (const char* pair : {"AV", "To", "Ty", "LT", "Wa", "Yo", "P.", "r,", "ab", "11"}) {
            const float expected =
                static_cast<float>(stbtt_GetCodepointKernAdvance(&info, pair[0], pair[1])) * units;
            kerned += expected != 0.0f ? 1 : 0;
            for (const FontAtlas* atlas : {&baked, &cached}) {
                const float apart = atlas->line_width(std::string(1, pair[0]), line_height) +
                                    atlas->line_width(std::string(1, pair[1]), line_height);
                EXPECT_NEAR(atlas->line_width(pair, line_height) - apart, expected, 1e-3f)
                    << pair << (bold ? " bold" : " regular");
            }
        }
        // The pairs must include kerned ones, or this would pass with no kerning at all.
        EXPECT_GE(kerned, 4) << (bold ? "bold" : "regular");
    }
}

TEST(FontAtlas, AlignmentPlacesTheTextInItsBox) {
    const Rect box{100, 200, 400, 100};
    struct Case {
        TextAlignment alignment;
        float left;  // expected left edge of the text, or -1 to skip
        float right; // expected right edge, or -1
    };
    const float width = font().line_width("2048", 50.0f);
    ASSERT_GT(width, 50.0f);
    const Case cases[] = {
        {{HorizontalAlignment::left, VerticalAlignment::middle}, 100.0f, -1},
        {{HorizontalAlignment::right, VerticalAlignment::middle}, -1, 500.0f},
        {{HorizontalAlignment::center, VerticalAlignment::middle}, 300.0f - width / 2, 300.0f + width / 2},
    };
    for (const Case& c : cases) {
        const render_gl::TextLayout layout = font().layout("2048", 50.0f, c.alignment, box);
        ASSERT_EQ(layout.quads.size(), 4u);
        // Glyph boxes carry the distance field's padding: compare with a few pixels of slack.
        if (c.left >= 0) {
            EXPECT_NEAR(layout.quads.front().x0, c.left, 8.0f);
        }
        if (c.right >= 0) {
            EXPECT_NEAR(layout.quads.back().x1, c.right, 8.0f);
        }
        EXPECT_NEAR(layout.width, width, 1e-3f);
    }
}

TEST(FontAtlas, LinesStackDownwardsFromTheTop) {
    const Rect box{0, 0, 300, 300};
    const render_gl::TextLayout one =
        font().layout("A", 40.0f, {HorizontalAlignment::left, VerticalAlignment::top}, box);
    const render_gl::TextLayout two =
        font().layout("A\nA", 40.0f, {HorizontalAlignment::left, VerticalAlignment::top}, box);
    ASSERT_EQ(two.quads.size(), 2u);
    EXPECT_FLOAT_EQ(two.height, 80.0f);
    EXPECT_FLOAT_EQ(two.quads[0].y1, one.quads[0].y1);
    EXPECT_NEAR(two.quads[0].y1 - two.quads[1].y1, 40.0f, 1e-3f);
    EXPECT_LE(one.quads[0].y1, 300.0f + 8.0f);
    // Middle alignment centres the block: glyph tops and bottoms straddle the box's middle.
    const render_gl::TextLayout mid = font().layout("8", 40.0f, TextAlignment::centered(), box);
    EXPECT_NEAR((mid.quads[0].y0 + mid.quads[0].y1) * 0.5f, 150.0f, 6.0f);
}

TEST(FontAtlas, UnknownAndMalformedCharactersStillDraw) {
    const Rect box{0, 0, 100, 100};
    // A character the font was not baked with, and bytes that are not UTF-8.
    EXPECT_EQ(font().layout("\xE4\xB8\xAD", 20.0f, {}, box).quads.size(), 1u);
    EXPECT_EQ(font()
                  .layout("a\xFF"
                          "b",
                          20.0f, {}, box)
                  .quads.size(),
              3u);
    EXPECT_EQ(render_gl::decode_utf8("\xC3\xA9\xE2\x80\xA6"), (std::vector<uint32_t>{0xE9, 0x2026}));
    EXPECT_EQ(render_gl::decode_utf8("\xC0\xAF"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
    EXPECT_EQ(render_gl::decode_utf8("\xE2\x80"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
    EXPECT_TRUE(font().layout("", 20.0f, {}, box).quads.empty());
    EXPECT_TRUE(font().layout("abc", 0.0f, {}, box).quads.empty());
}

} // namespace
