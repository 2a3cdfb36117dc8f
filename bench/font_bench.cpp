// Benchmarks of the font bake a first launch (and a first visit to the page) pays before its first
// frame: both faces' atlases baked whole, beside stb_truetype's own distance-field bake of the
// same glyphs at the same size, which ours gives byte for byte.
#include <benchmark/benchmark.h>

#include <stb_truetype.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/render_gl/FontAtlas.h"

namespace {

struct Face {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float scale = 0.0f;
    std::vector<int> glyphs; // the atlas's characters, as the font's glyph indices
};

Face load_face(bool bold) {
    Face f;
    std::ifstream in(*render_gl::find_game_font(bold), std::ios::binary);
    f.bytes.assign(std::istreambuf_iterator<char>(in), {});
    stbtt_InitFont(&f.info, f.bytes.data(), stbtt_GetFontOffsetForIndex(f.bytes.data(), 0));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
    f.scale = render_gl::font_bake_line_pixels / static_cast<float>(ascent - descent);
    // The atlas's list: printable ASCII and Latin-1 (the few symbols beside them change little).
    for (uint32_t c = 32; c < 256; ++c)
        if (c < 127 || c >= 0xA0)
            f.glyphs.push_back(stbtt_FindGlyphIndex(&f.info, static_cast<int>(c)));
    return f;
}

// Both faces' atlases as the game makes them with no stored copy: every glyph baked and packed.
void BM_BakeBothFontAtlases(benchmark::State& state) {
    const auto regular = render_gl::find_game_font(false), bold = render_gl::find_game_font(true);
    for (auto _ : state) {
        const render_gl::FontAtlas a(*regular), b(*bold);
        benchmark::DoNotOptimize(a.pixels().data());
        benchmark::DoNotOptimize(b.pixels().data());
    }
}
BENCHMARK(BM_BakeBothFontAtlases)->Unit(benchmark::kMillisecond);

// The same glyphs (both faces' Latin-1) through ours and through stb's bake.
template <bool reference>
void BM_BakeLatinGlyphs(benchmark::State& state) {
    const Face faces[] = {load_face(false), load_face(true)};
    const render_gl::DistanceFieldStyle& style = render_gl::font_bake_style;
    for (auto _ : state) {
        for (const Face& f : faces) {
            for (const int glyph : f.glyphs) {
                if constexpr (reference) {
                    int w = 0, h = 0, x = 0, y = 0;
                    unsigned char* sdf =
                        stbtt_GetGlyphSDF(&f.info, f.scale, glyph, style.padding, style.on_edge,
                                          style.distance_scale, &w, &h, &x, &y);
                    benchmark::DoNotOptimize(sdf);
                    stbtt_FreeSDF(sdf, nullptr);
                } else {
                    auto sdf = render_gl::bake_glyph_distance_field(f.info, glyph, f.scale, style);
                    benchmark::DoNotOptimize(sdf);
                }
            }
        }
    }
}
BENCHMARK_TEMPLATE(BM_BakeLatinGlyphs, false)->Name("BM_BakeLatinGlyphs")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BakeLatinGlyphs, true)
    ->Name("BM_BakeLatinGlyphsReference")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
