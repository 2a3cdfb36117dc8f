// FontAtlasCache: a baked font atlas as bytes, kept between runs so a font is baked once, not on
// every launch.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace render_gl {

// One baked glyph: its metrics in baked pixels and its place in the atlas.
struct BakedGlyph {
    uint32_t codepoint = 0;
    float advance = 0.0f;  // baked pixels
    float x_offset = 0.0f; // left edge from the pen
    float top = 0.0f;      // top edge above the baseline
    float width = 0.0f;
    float height = 0.0f;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int index = 0; // the font's glyph index, for kerning
};

// The result of baking: a single-channel square image, rows from the top, and its glyphs.
struct BakedAtlas {
    int size = 0;
    std::vector<uint8_t> pixels;
    std::vector<BakedGlyph> glyphs;
};

// What an atlas was baked from. A stored atlas serves only the same font file (by its content, not
// its name) baked with the same parameters; anything else is baked afresh.
struct FontAtlasKey {
    uint64_t font_hash = 0;
    uint64_t font_bytes = 0;
    uint64_t parameters_hash = 0;

    bool operator==(const FontAtlasKey&) const = default;
};

// A 64-bit FNV-1a hash: cheap, and plenty to tell one font file or parameter set from another.
uint64_t content_hash(std::string_view bytes);

// The atlas and its key as one self-checking block of bytes.
std::string encode_font_atlas(const FontAtlasKey& key, const BakedAtlas& atlas);
// The atlas stored by `encode_font_atlas` under `key`; none when the bytes were stored under another
// key, are cut short, altered, or describe glyphs outside the image.
std::optional<BakedAtlas> decode_font_atlas(std::string_view bytes, const FontAtlasKey& key);

// The file an atlas of `key` is kept in, inside the cache folder.
std::string font_atlas_file_name(const FontAtlasKey& key);
// $XDG_CACHE_HOME/doubleroll, else $HOME/.cache/doubleroll (a relative $XDG_CACHE_HOME is ignored,
// as the XDG rules ask); none when neither can be had, and then every launch bakes.
std::optional<std::filesystem::path> default_font_cache_folder();

} // namespace render_gl
