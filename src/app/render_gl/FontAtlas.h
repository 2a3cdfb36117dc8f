// FontAtlas: a TrueType font baked into a signed-distance atlas, and text laid out with it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/render_gl/FontAtlasCache.h"
#include "app/render_gl/GlyphDistanceField.h"
#include "engine/math/rect.h"
#include "engine/render/text_alignment.h"

struct stbtt_fontinfo;

namespace render_gl {

// Where the game's font lives: DejaVu Sans (Bold when `bold`), asked of fontconfig first, then
// looked for in the folders Debian and other systems install it to. Nothing when it is nowhere.
std::optional<std::filesystem::path> find_game_font(bool bold);
// The one line telling the player what is missing and how to get it.
std::string missing_font_message();

// How every glyph of an atlas is baked: the font's line (ascent to descent) at this many pixels,
// and the distance field's padding and steps.
inline constexpr float font_bake_line_pixels = 56.0f;
inline constexpr DistanceFieldStyle font_bake_style{.padding = 8, .on_edge = 128, .distance_scale = 16.0f};

// One glyph quad of laid-out text, in the caller's units with y up, and its atlas coordinates
// (v = 0 is the atlas's first row, the top of the image).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    // The extent of the laid-out lines: widest line, and line count times the line height.
    float width = 0.0f;
    float height = 0.0f;
};

class FontAtlas {
public:
    // Reads the font and bakes it, or takes the atlas baked from the same file before out of
    // `cache_folder` (and stores a fresh bake there). A cache that is missing, unreadable, stale
    // or cannot be written only means baking. Throws std::runtime_error naming the file when the
    // font cannot be read.
    explicit FontAtlas(const std::filesystem::path& file,
                       const std::optional<std::filesystem::path>& cache_folder = std::nullopt);

    // Single channel, `atlas_size()` square, rows from the top; 0.5 is the glyph edge, and each
    // step of 1/255 is 1/16 of a baked pixel (see `distance_per_pixel`).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    int atlas_size() const { return atlas_size_; }
    // Whether the atlas came out of the cache rather than from baking.
    bool from_cache() const { return from_cache_; }
    // Frees the image once it has been uploaded; layout still works.
    void release_pixels() { std::vector<uint8_t>().swap(pixels_); }
    // How far the distance value changes over one baked pixel, in the atlas's 0..1 units.
    static constexpr float distance_per_pixel = 16.0f / 255.0f;
    // The line height glyphs were baked at, in atlas pixels.
    float baked_line_height() const { return baked_line_height_; }

    // Lays `utf8` out in `box` with lines of `line_height`. Lines break only at '\n'; text wider
    // than the box runs past its edges. Characters the font has not baked show as '?'.
    TextLayout layout(std::string_view utf8, float line_height, engine::TextAlignment alignment,
                      engine::Rect box) const;
    // The width of one line at `line_height`.
    float line_width(std::string_view utf8_line, float line_height) const;

private:
    using Glyph = BakedGlyph;
    BakedAtlas bake() const;
    void adopt(BakedAtlas atlas);
    const Glyph* glyph(uint32_t codepoint) const;
    float kerning(const Glyph& left, const Glyph& right) const;
    // Lets go of the font file but for the one table kerning reads (the bake is done by then).
    void keep_only_kerning(size_t font_start);

    // The font file while the atlas is made; afterwards only the table kerning reads.
    std::vector<uint8_t> file_bytes_;
    std::vector<uint8_t> pixels_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::shared_ptr<stbtt_fontinfo> info_;
    int atlas_size_ = 0;
    bool from_cache_ = false;
    float scale_ = 1.0f;             // font units to baked pixels
    float baked_line_height_ = 0.0f; // ascent - descent, baked pixels
    float ascent_ = 0.0f;            // baked pixels
};

// Decodes UTF-8, taking each malformed byte as U+FFFD so bad text never stops the drawing.
std::vector<uint32_t> decode_utf8(std::string_view text);

} // namespace render_gl
