// Finding the font, baking its glyphs as distance fields, and laying out lines of text.
#include "app/render_gl/FontAtlas.h"

#include <cstddef>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "app/render_gl/GlyphDistanceField.h"
#include "engine/io/data_folder.h"

namespace render_gl {
namespace {

constexpr float bake_line_pixels = font_bake_line_pixels;
constexpr int padding = font_bake_style.padding;
constexpr unsigned char on_edge = font_bake_style.on_edge;
constexpr float distance_scale =
    font_bake_style.distance_scale; // value steps per pixel of distance: 128 / padding
constexpr int baked_atlas_size = 1024;

// Printable ASCII, Latin-1 and the few symbols the game's texts use. The web build ships the fonts
// cut down to these (cmake/Web.cmake): a glyph added here is added there too.
std::vector<uint32_t> wanted_codepoints() {
    std::vector<uint32_t> wanted;
    for (uint32_t c = 32; c < 127; ++c)
        wanted.push_back(c);
    for (uint32_t c = 0xA0; c <= 0xFF; ++c)
        wanted.push_back(c);
    for (uint32_t c :
         {0x2026u, 0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2190u, 0x2191u,
          0x2192u, 0x2193u, 0x2605u, 0x2606u, 0x2713u, 0x2715u, 0x25B6u, 0x23F8u, 0x21BBu, 0xFFFDu})
        wanted.push_back(c);
    return wanted;
}

// Everything a bake depends on besides the font file, so a stored atlas of other settings (or of
// another glyph list) is never taken for this one.
std::string bake_parameters() {
    std::string text = "line " + std::to_string(bake_line_pixels) + " padding " + std::to_string(padding) +
                       " edge " + std::to_string(on_edge) + " scale " + std::to_string(distance_scale) +
                       " size " + std::to_string(baked_atlas_size) + " glyphs";
    for (const uint32_t cp : wanted_codepoints())
        text += ' ' + std::to_string(cp);
    return text;
}

std::optional<std::filesystem::path> ask_fontconfig(bool bold) {
#ifdef __EMSCRIPTEN__
    // A page has no fontconfig: its font is packed with the build where the folders below look.
    (void)bold;
    return std::nullopt;
#else
    if (!FcInit())
        return std::nullopt;
    std::optional<std::filesystem::path> found;
    FcPattern* pattern =
        FcNameParse(reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans"));
    if (!pattern)
        return std::nullopt;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        int weight = 0;
        // fontconfig answers its best guess even when the family is missing; only DejaVu Sans
        // itself will do, so the look is the same on every machine.
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            std::string_view(reinterpret_cast<const char*>(family)) == "DejaVu Sans") {
            const bool is_bold = FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                                 weight >= FC_WEIGHT_BOLD;
            if (is_bold == bold)
                found = std::filesystem::path(reinterpret_cast<const char*>(file));
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
#endif
}

// Where the font's table `tag` lies in `bytes` (a font starting at `font_start`), from the font's
// table directory; none when the font has no such table or it would run past the file's end.
std::optional<std::pair<size_t, size_t>> font_table(const std::vector<uint8_t>& bytes, size_t font_start,
                                                    std::string_view tag) {
    const auto read = [&bytes](size_t at, int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | bytes[at + static_cast<size_t>(i)];
        return value;
    };
    if (font_start + 12 > bytes.size())
        return std::nullopt;
    const size_t tables = read(font_start + 4, 2);
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = font_start + 12 + 16 * i;
        if (record + 16 > bytes.size())
            return std::nullopt;
        if (std::string_view(reinterpret_cast<const char*>(&bytes[record]), 4) != tag)
            continue;
        const size_t offset = read(record + 8, 4);
        const size_t length = read(record + 12, 4);
        if (offset > bytes.size() || length > bytes.size() - offset)
            return std::nullopt;
        return std::pair{offset, length};
    }
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> find_game_font(bool bold) {
    std::error_code ec;
    if (auto path = ask_fontconfig(bold); path && std::filesystem::is_regular_file(*path, ec))
        return path;
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const char* folder :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
          "/usr/local/share/fonts", "/usr/share/fonts/dejavu-sans-fonts"}) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / file;
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

std::string missing_font_message() {
    return "the font DejaVu Sans (DejaVuSans.ttf and DejaVuSans-Bold.ttf) was not found; on Debian install "
           "it "
           "with: sudo apt-get install fonts-dejavu-core";
}

std::vector<uint32_t> decode_utf8(std::string_view text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int extra = 0;
        uint32_t cp = 0;
        if (byte < 0x80) {
            cp = byte;
        } else if ((byte & 0xE0) == 0xC0) {
            cp = byte & 0x1Fu;
            extra = 1;
        } else if ((byte & 0xF0) == 0xE0) {
            cp = byte & 0x0Fu;
            extra = 2;
        } else if ((byte & 0xF8) == 0xF0) {
            cp = byte & 0x07u;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (next & 0x3Fu);
        }
        // Overlong forms and surrogates are malformed too.
        static constexpr uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

FontAtlas::FontAtlas(const std::filesystem::path& file,
                     const std::optional<std::filesystem::path>& cache_folder) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot be read");
    // Read at its size in one go: the bytes stay for the kerning lookups, and a vector grown byte
    // by byte would hold up to twice the file for the whole run.
    const std::streamoff size = in.tellg();
    if (size < 0)
        throw std::runtime_error(file.string() + ": cannot be read");
    file_bytes_.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(file_bytes_.data()), size))
        throw std::runtime_error(file.string() + ": cannot be read");
    info_ = std::make_shared<stbtt_fontinfo>();
    const int offset = stbtt_GetFontOffsetForIndex(file_bytes_.data(), 0);
    if (file_bytes_.empty() || offset < 0 || !stbtt_InitFont(info_.get(), file_bytes_.data(), offset))
        throw std::runtime_error(file.string() + ": is not a TrueType font");

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &gap);
    scale_ = bake_line_pixels / static_cast<float>(ascent - descent);
    baked_line_height_ = bake_line_pixels;
    ascent_ = static_cast<float>(ascent) * scale_;

    // Baking is most of the game's start-up, so a bake is kept for the next launch.
    const std::string_view font(reinterpret_cast<const char*>(file_bytes_.data()), file_bytes_.size());
    const FontAtlasKey key{content_hash(font), file_bytes_.size(), content_hash(bake_parameters())};
    std::optional<engine::DataFolder> cache;
    if (cache_folder)
        cache.emplace(*cache_folder);
    const std::string cache_name = font_atlas_file_name(key);
    if (cache) {
        if (const std::optional<std::string> stored = cache->read_text(cache_name)) {
            // Glyph indices go to the font's kerning lookups, so they must be the font's own.
            const int glyph_count = info_->numGlyphs;
            if (std::optional<BakedAtlas> atlas = decode_font_atlas(*stored, key);
                atlas &&
                std::any_of(atlas->glyphs.begin(), atlas->glyphs.end(),
                            [](const Glyph& g) { return g.codepoint == '?'; }) &&
                std::all_of(atlas->glyphs.begin(), atlas->glyphs.end(),
                            [glyph_count](const Glyph& g) { return g.index < glyph_count; })) {
                adopt(std::move(*atlas));
                from_cache_ = true;
            }
        }
    }
    if (!from_cache_) {
        BakedAtlas atlas = bake();
        // A folder that cannot be written costs the next launch a bake, nothing more.
        if (cache) {
            // What a launch killed part way through its write left behind goes first.
            (void)cache->remove_stale_temporaries(cache_name);
            (void)cache->write_text(cache_name, encode_font_atlas(key, atlas));
        }
        adopt(std::move(atlas));
    }
    if (!glyphs_.contains('?'))
        throw std::runtime_error(file.string() + ": has no glyph for '?'");
    keep_only_kerning(static_cast<size_t>(offset));
}

void FontAtlas::keep_only_kerning(size_t font_start) {
    // From here on the font is read only for kerning, and stb's kerning reads one table: GPOS when
    // the font has one, else kern. That table is a few tens of KiB of a file of most of a MiB,
    // which would otherwise stay in memory for the whole run.
    const bool gpos = info_->gpos != 0;
    if (!gpos && info_->kern == 0) {
        info_->data = nullptr;
        std::vector<uint8_t>().swap(file_bytes_);
        return;
    }
    const std::optional<std::pair<size_t, size_t>> table =
        font_table(file_bytes_, font_start, gpos ? "GPOS" : "kern");
    // A directory that does not say where the table ends: the whole file stays, as read.
    if (!table)
        return;
    // The table goes after a few bytes of nothing: stb takes a table at offset 0 for none.
    constexpr size_t lead = 4;
    std::vector<uint8_t> kept(lead + table->second);
    std::copy_n(file_bytes_.begin() + static_cast<std::ptrdiff_t>(table->first), table->second,
                kept.begin() + lead);
    file_bytes_ = std::move(kept);
    info_->data = file_bytes_.data();
    info_->gpos = gpos ? static_cast<int>(lead) : 0;
    info_->kern = gpos ? 0 : static_cast<int>(lead);
}

BakedAtlas FontAtlas::bake() const {
    BakedAtlas atlas;
    atlas.size = baked_atlas_size;
    atlas.pixels.assign(static_cast<size_t>(atlas.size) * static_cast<size_t>(atlas.size), 0);
    int pen_x = 1, pen_y = 1, row_height = 0;
    for (const uint32_t cp : wanted_codepoints()) {
        const int index = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(cp));
        if (index == 0 && cp != 32)
            continue;
        Glyph g;
        g.codepoint = cp;
        g.index = index;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(info_.get(), index, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale_;
        if (std::optional<GlyphDistanceField> sdf =
                bake_glyph_distance_field(*info_, index, scale_, font_bake_style)) {
            const int w = sdf->width, h = sdf->height, xoff = sdf->x_offset, yoff = sdf->y_offset;
            if (pen_x + w + 1 > atlas.size) {
                pen_x = 1;
                pen_y += row_height + 1;
                row_height = 0;
            }
            if (pen_y + h + 1 > atlas.size)
                break; // the atlas is full; the rest show as '?'
            for (int y = 0; y < h; ++y)
                std::copy_n(sdf->pixels.begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                            atlas.pixels.begin() + static_cast<std::ptrdiff_t>(pen_y + y) * atlas.size +
                                pen_x);
            g.x_offset = static_cast<float>(xoff);
            g.top = static_cast<float>(-yoff);
            g.width = static_cast<float>(w);
            g.height = static_cast<float>(h);
            const float size = static_cast<float>(atlas.size);
            g.u0 = static_cast<float>(pen_x) / size;
            g.u1 = static_cast<float>(pen_x + w) / size;
            g.v0 = static_cast<float>(pen_y) / size;
            g.v1 = static_cast<float>(pen_y + h) / size;
            pen_x += w + 1;
            row_height = std::max(row_height, h);
        }
        atlas.glyphs.push_back(g);
    }
    return atlas;
}

void FontAtlas::adopt(BakedAtlas atlas) {
    atlas_size_ = atlas.size;
    pixels_ = std::move(atlas.pixels);
    glyphs_.clear();
    for (const Glyph& g : atlas.glyphs)
        glyphs_.emplace(g.codepoint, g);
}

const FontAtlas::Glyph* FontAtlas::glyph(uint32_t codepoint) const {
    if (const auto it = glyphs_.find(codepoint); it != glyphs_.end())
        return &it->second;
    return &glyphs_.at('?');
}

float FontAtlas::kerning(const Glyph& left, const Glyph& right) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), left.index, right.index)) * scale_;
}

float FontAtlas::line_width(std::string_view utf8_line, float line_height) const {
    const float k = line_height / baked_line_height_;
    float width = 0.0f;
    const Glyph* previous = nullptr;
    for (const uint32_t cp : decode_utf8(utf8_line)) {
        if (cp == '\n')
            break;
        const Glyph* g = glyph(cp);
        if (previous)
            width += kerning(*previous, *g);
        width += g->advance;
        previous = g;
    }
    return width * k;
}

TextLayout FontAtlas::layout(std::string_view utf8, float line_height, engine::TextAlignment alignment,
                             engine::Rect box) const {
    TextLayout out;
    if (line_height <= 0.0f)
        return out;
    std::vector<std::string_view> lines;
    for (size_t start = 0;;) {
        const size_t end = utf8.find('\n', start);
        lines.push_back(
            utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    const float k = line_height / baked_line_height_;
    out.height = line_height * static_cast<float>(lines.size());
    float top = 0.0f;
    switch (alignment.vertical) {
        case engine::VerticalAlignment::top:
            top = box.y + box.height;
            break;
        case engine::VerticalAlignment::middle:
            top = box.y + (box.height + out.height) * 0.5f;
            break;
        case engine::VerticalAlignment::bottom:
            top = box.y + out.height;
            break;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const float width = line_width(lines[i], line_height);
        out.width = std::max(out.width, width);
        float pen = box.x;
        if (alignment.horizontal == engine::HorizontalAlignment::center)
            pen = box.x + (box.width - width) * 0.5f;
        if (alignment.horizontal == engine::HorizontalAlignment::right)
            pen = box.x + box.width - width;
        const float baseline = top - static_cast<float>(i) * line_height - ascent_ * k;
        const Glyph* previous = nullptr;
        for (const uint32_t cp : decode_utf8(lines[i])) {
            const Glyph* g = glyph(cp);
            if (previous)
                pen += kerning(*previous, *g) * k;
            if (g->width > 0.0f) {
                GlyphQuad q;
                q.x0 = pen + g->x_offset * k;
                q.x1 = q.x0 + g->width * k;
                q.y1 = baseline + g->top * k;
                q.y0 = q.y1 - g->height * k;
                q.u0 = g->u0;
                q.u1 = g->u1;
                q.v0 = g->v0;
                q.v1 = g->v1;
                out.quads.push_back(q);
            }
            pen += g->advance * k;
            previous = g;
        }
    }
    return out;
}

} // namespace render_gl
