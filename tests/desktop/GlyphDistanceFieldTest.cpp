// The quick glyph bake gives stb_truetype's own distance field, byte for byte.
#include <gtest/gtest.h>

#include <stb_truetype.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "app/render_gl/FontAtlas.h"
#include "app/render_gl/GlyphDistanceField.h"

namespace {

using render_gl::DistanceFieldStyle;
using render_gl::GlyphDistanceField;

struct Face {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float atlas_scale = 0.0f; // the scale FontAtlas bakes at
};

const Face& face(bool bold) {
    static Face faces[2];
    Face& f = faces[bold ? 1 : 0];
    if (f.bytes.empty()) {
        std::ifstream in(*render_gl::find_game_font(bold), std::ios::binary);
        f.bytes.assign(std::istreambuf_iterator<char>(in), {});
        EXPECT_TRUE(stbtt_InitFont(&f.info, f.bytes.data(), stbtt_GetFontOffsetForIndex(f.bytes.data(), 0)));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
        f.atlas_scale = render_gl::font_bake_line_pixels / static_cast<float>(ascent - descent);
    }
    return f;
}

// The bake this one replaced, and keeps to: stb's own, searching every piece of the outline from
// every texel.
std::optional<GlyphDistanceField> reference(const stbtt_fontinfo& info, int glyph, float scale,
                                            const DistanceFieldStyle& style) {
    GlyphDistanceField out;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&info, scale, glyph, style.padding, style.on_edge, style.distance_scale, &out.width,
                          &out.height, &out.x_offset, &out.y_offset);
    if (!sdf)
        return std::nullopt;
    out.pixels.assign(sdf, sdf + static_cast<ptrdiff_t>(out.width) * out.height);
    stbtt_FreeSDF(sdf, nullptr);
    return out;
}

// Where the two differ, for the failure message.
std::string compare(const std::optional<GlyphDistanceField>& got,
                    const std::optional<GlyphDistanceField>& want) {
    if (got.has_value() != want.has_value())
        return got ? "baked a glyph the reference leaves empty" : "left out a glyph the reference bakes";
    if (!got)
        return {};
    if (got->width != want->width || got->height != want->height || got->x_offset != want->x_offset ||
        got->y_offset != want->y_offset)
        return "another box: " + std::to_string(got->width) + "x" + std::to_string(got->height) + " at " +
               std::to_string(got->x_offset) + "," + std::to_string(got->y_offset);
    int differing = 0;
    std::string first;
    for (size_t i = 0; i < want->pixels.size(); ++i) {
        if (got->pixels[i] == want->pixels[i])
            continue;
        if (differing++ == 0)
            first = "texel " + std::to_string(i % static_cast<size_t>(want->width)) + "," +
                    std::to_string(i / static_cast<size_t>(want->width)) + " is " +
                    std::to_string(got->pixels[i]) + ", not " + std::to_string(want->pixels[i]);
    }
    return differing == 0 ? std::string() : std::to_string(differing) + " texels differ, first " + first;
}

// Every character the game's atlases hold, in both faces at the atlas's size and style: the
// pictures on screen stay the same.
TEST(GlyphDistanceField, TheAtlasGlyphsMatchTheReferenceByteForByte) {
    std::vector<uint32_t> codepoints;
    for (uint32_t c = 32; c < 127; ++c)
        codepoints.push_back(c);
    for (uint32_t c = 0xA0; c <= 0xFF; ++c)
        codepoints.push_back(c);
    for (uint32_t c :
         {0x2026u, 0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2190u, 0x2191u,
          0x2192u, 0x2193u, 0x2605u, 0x2606u, 0x2713u, 0x2715u, 0x25B6u, 0x23F8u, 0x21BBu, 0xFFFDu})
        codepoints.push_back(c);
    for (const bool bold : {false, true}) {
        const Face& f = face(bold);
        for (const uint32_t cp : codepoints) {
            const int glyph = stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp));
            EXPECT_EQ(compare(render_gl::bake_glyph_distance_field(f.info, glyph, f.atlas_scale,
                                                                   render_gl::font_bake_style),
                              reference(f.info, glyph, f.atlas_scale, render_gl::font_bake_style)),
                      "")
                << (bold ? "bold" : "regular") << " U+" << std::hex << cp;
        }
    }
}

// Other sizes and styles (a field that saturates sooner or later, an edge off the middle) keep to
// the reference too: the pieces left out depend on where the bytes clamp.
TEST(GlyphDistanceField, OtherSizesAndStylesMatchTheReference) {
    struct Case {
        float scale_factor;
        DistanceFieldStyle style;
    };
    const Case cases[] = {
        {0.25f, {.padding = 2, .on_edge = 128, .distance_scale = 64.0f}},
        {0.5f, {.padding = 4, .on_edge = 180, .distance_scale = 32.0f}},
        {2.0f, {.padding = 12, .on_edge = 64, .distance_scale = 8.0f}},
        {1.0f, {.padding = 16, .on_edge = 128, .distance_scale = 2.0f}}, // clamps only far out
    };
    for (const Case& c : cases) {
        for (const bool bold : {false, true}) {
            const Face& f = face(bold);
            for (const char32_t cp : U"@8gW&%\u2605\u21BB") {
                const int glyph = stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp));
                const float scale = f.atlas_scale * c.scale_factor;
                EXPECT_EQ(compare(render_gl::bake_glyph_distance_field(f.info, glyph, scale, c.style),
                                  reference(f.info, glyph, scale, c.style)),
                          "")
                    << (bold ? "bold" : "regular") << " U+" << std::hex << static_cast<uint32_t>(cp)
                    << " at x" << c.scale_factor << ", padding " << std::dec << c.style.padding;
            }
        }
    }
}

// The cube root the page's bake takes without pow is pow's to the bit: floats across the whole
// range (every 251st bit pattern), exact cubes, the smallest and largest, zero, infinity and NaN.
TEST(GlyphDistanceField, ItsCubeRootIsPowsToTheBit) {
    const auto as_pow = [](float x) {
        return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(1.0f / 3.0f)));
    };
    const auto same = [](float a, float b) {
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    };
    int differing = 0;
    for (uint32_t bits = 1; bits < 0x7F800000u; bits += 251) {
        const auto x = std::bit_cast<float>(bits);
        if (!same(render_gl::power_third_as_pow(x), as_pow(x)) && differing++ < 5)
            ADD_FAILURE() << "x = " << x;
    }
    EXPECT_EQ(differing, 0);
    for (const float x : {0.0f, 1.0f, 8.0f, 27.0f, 1e-3f, 0.125f, std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity()})
        EXPECT_TRUE(same(render_gl::power_third_as_pow(x), as_pow(x))) << "x = " << x;
    EXPECT_TRUE(std::isnan(render_gl::power_third_as_pow(std::numeric_limits<float>::quiet_NaN())));
}

TEST(GlyphDistanceField, AGlyphWithNoOutlineIsNotBaked) {
    const Face& f = face(false);
    EXPECT_FALSE(render_gl::bake_glyph_distance_field(f.info, stbtt_FindGlyphIndex(&f.info, ' '),
                                                      f.atlas_scale, render_gl::font_bake_style));
    EXPECT_FALSE(render_gl::bake_glyph_distance_field(f.info, stbtt_FindGlyphIndex(&f.info, 'A'), 0.0f,
                                                      render_gl::font_bake_style));
}

} // namespace
