// GlyphDistanceField: one glyph's outline baked as a signed-distance image, quickly.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct stbtt_fontinfo;

namespace render_gl {

// How distances become bytes: `on_edge` on the outline, `distance_scale` steps per pixel of
// distance (up inside the glyph, down outside), clamped to 0..255; `padding` pixels of margin
// around the glyph's box.
struct DistanceFieldStyle {
    int padding = 8;
    unsigned char on_edge = 128;
    float distance_scale = 16.0f;
};

// A baked glyph: `width` x `height` bytes, rows from the top; its top-left corner is `x_offset`,
// `y_offset` pixels from the pen on the baseline (y down).
struct GlyphDistanceField {
    int width = 0;
    int height = 0;
    int x_offset = 0;
    int y_offset = 0;
    std::vector<uint8_t> pixels;
};

// The glyph at `scale` (font units to pixels) in `style`; nothing for a glyph with no outline
// (a space). Byte for byte what stb_truetype's stbtt_GetGlyphSDF gives for the same arguments,
// with the same arithmetic per pixel, but each pixel measures only the outline pieces near it
// and the inside test walks a row's crossings once: a few times faster, which is most of a
// first launch's start-up.
std::optional<GlyphDistanceField> bake_glyph_distance_field(const stbtt_fontinfo& font, int glyph,
                                                            float scale, const DistanceFieldStyle& style);

// (float)pow(x, (double)(1.0f / 3.0f)), the reference's cube root, to the bit, mostly without pow:
// where pow is slow (WebAssembly) the bake takes its cube roots from here.
float power_third_as_pow(float x);

} // namespace render_gl
