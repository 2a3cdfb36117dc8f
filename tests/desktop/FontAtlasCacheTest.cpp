// The baked font atlas kept in the cache folder: read back the same as a fresh bake, and whatever is
// wrong with the folder or the file, the font still comes out right.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "app/render_gl/FontAtlas.h"
#include "app/render_gl/FontAtlasCache.h"
#include "app/render_gl/FontTextures.h"
#include "engine/io/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using render_gl::FontAtlas;
using render_gl::TextLayout;

// Looked up on the first call and then kept, so the returned reference stays valid and all atlases
// of this face come from the same path.
const fs::path& regular_font() {
    static const fs::path path = *render_gl::find_game_font(false);
    return path;
}

const fs::path& bold_font() {
    static const fs::path path = *render_gl::find_game_font(true);
    return path;
}

// The layout of text with every kind of glyph the game shows, as numbers to compare.
std::vector<float> layout_numbers(const FontAtlas& atlas) {
    // The escaped bytes are UTF-8 sequences of two and three bytes, so characters outside ASCII
    // are laid out too, and the line break gives a second line to centre.
    const TextLayout layout = atlas.layout("Level 12\nAVATAR \xE2\x98\x85 \xC3\xA9\xE2\x80\xA6 \xE4\xB8\xAD",
                                           37.0f, engine::TextAlignment::centered(), {10, 20, 300, 200});
    // Two numbers for the whole text, then eight for each glyph. They are compared exactly, with
    // no tolerance, so a cached atlas must give the very same floats as a fresh bake.
    std::vector<float> numbers{layout.width, layout.height};
    for (const render_gl::GlyphQuad& q : layout.quads)
        numbers.insert(numbers.end(), {q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1});
    return numbers;
}

// The reference the other atlases are measured against. It is given no folder, so it cannot come
// from a cache, and being static it is baked once for all tests.
const FontAtlas& baked_without_cache() {
    static const FontAtlas atlas(regular_font());
    return atlas;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file before the caller goes on.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The one atlas file of the cache folder.
fs::path cache_file(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    // A leftover temporary file counts as well. A failed EXPECT does not stop the function, so the
    // next line must cope with an empty list.
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? fs::path() : files.front();
}

TEST(FontAtlasCache, ALaterLaunchReadsTheBakeBackExactly) {
    const engine::TemporaryFolder scratch("font-cache");
    const fs::path folder = scratch.path() / "cache";

    // The folder does not exist yet, so the first launch has to create it before it can store its
    // bake.
    const FontAtlas first(regular_font(), folder);
    EXPECT_FALSE(first.from_cache());
    const FontAtlas second(regular_font(), folder);
    EXPECT_TRUE(second.from_cache());
    EXPECT_FALSE(baked_without_cache().from_cache());

    for (const FontAtlas* atlas : {&first, &second}) {
        EXPECT_EQ(atlas->atlas_size(), baked_without_cache().atlas_size());
        EXPECT_EQ(atlas->pixels(), baked_without_cache().pixels());
        EXPECT_EQ(layout_numbers(*atlas), layout_numbers(baked_without_cache()));
    }
    // Each face has a file of its own: the bold face is baked, not served the regular one.
    const FontAtlas bold(bold_font(), folder);
    // The folder already holds the regular face, so serving whatever file is there would show up
    // here.
    EXPECT_FALSE(bold.from_cache());
    EXPECT_NE(layout_numbers(bold), layout_numbers(second));
    EXPECT_TRUE(FontAtlas(bold_font(), folder).from_cache());
}

TEST(FontAtlasCache, ADamagedOrForeignFileIsBakedOverSilently) {
    const engine::TemporaryFolder scratch("font-cache");
    const fs::path folder = scratch.path() / "cache";
    (void)FontAtlas(bold_font(), folder);
    // Taken while the bold atlas is the only file. The folder is then removed, because
    // cache_file() expects exactly one file when it looks for the regular atlas.
    const std::string bold_bytes = read_file(cache_file(folder));
    fs::remove_all(folder);
    (void)FontAtlas(regular_font(), folder);
    const fs::path file = cache_file(folder);
    const std::string good = read_file(file);
    // Also keeps the offset used below, 5000 bytes from the end, well inside the file.
    ASSERT_GT(good.size(), 1024u * 1024u);

    struct Case {
        const char* what;
        std::function<std::string()> bytes;
    };
    const Case cases[] = {
        {"empty", [] { return std::string(); }},
        {"cut short", [&] { return good.substr(0, good.size() / 2); }},
        {"one pixel changed",
         [&] {
             std::string bytes = good;
             // One flipped bit leaves the length as it was, so the damage can be noticed only from
             // the content.
             bytes[bytes.size() - 5000] = static_cast<char>(bytes[bytes.size() - 5000] ^ 0x40);
             return bytes;
         }},
        {"trailing bytes", [&] { return good + "x"; }},
        {"the other face's atlas under this face's name", [&] { return bold_bytes; }},
        {"not an atlas at all", [] { return std::string(4096, '\x7f'); }},
    };
    // The temporary file of a launch that died while writing the atlas.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    // Until it is waited for, an ended child still holds its process number. After this the number
    // belongs to a process that is gone, as after a crashed launch.
    waitpid(child, nullptr, 0);
    // A dot, the atlas file's name, then the writer's process number and a counter: for process
    // 4321 the name ends in ".tmp-4321-1".
    const fs::path stale = folder / ("." + file.filename().string() + ".tmp-" + std::to_string(child) + "-1");
    write_file(stale, "half an atlas");

    // The stale file is written once, before the loop, so the first case must already clear it
    // away.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(file, c.bytes());
        const FontAtlas atlas(regular_font(), folder);
        EXPECT_FALSE(atlas.from_cache());
        EXPECT_EQ(layout_numbers(atlas), layout_numbers(baked_without_cache()));
        // Pixels are compared as well as the layout, since the layout numbers say nothing about
        // the image itself.
        EXPECT_EQ(atlas.pixels(), baked_without_cache().pixels());
        // The fresh bake replaced the bad file.
        EXPECT_EQ(read_file(file), good);
        EXPECT_FALSE(fs::exists(stale));
    }
}

TEST(FontAtlasCache, AFolderThatCannotBeWrittenOnlyMeansBaking) {
    const engine::TemporaryFolder scratch("font-cache");
    // A file where the folder should be: no one, not even root, can make the folder there.
    const fs::path blocker = scratch.path() / "not-a-folder";
    write_file(blocker, "x");
    // The second launch shows that the failed store of the first left nothing behind that would be
    // taken for a cached atlas.
    for (int launch = 0; launch < 2; ++launch) {
        const FontAtlas atlas(regular_font(), blocker / "doubleroll");
        EXPECT_FALSE(atlas.from_cache());
        EXPECT_EQ(layout_numbers(atlas), layout_numbers(baked_without_cache()));
    }
    // The file in the way is neither removed nor replaced to make room for the folder.
    EXPECT_EQ(read_file(blocker), "x");
}

TEST(FontAtlasCache, TheStoredFormServesOnlyItsOwnKey) {
    render_gl::BakedAtlas atlas;
    atlas.size = 4;
    // One byte for each pixel of a 4 by 4 image.
    atlas.pixels.assign(16, 7);
    render_gl::BakedGlyph glyph;
    glyph.codepoint = '?';
    glyph.u1 = glyph.v1 = 0.5f;
    atlas.glyphs.push_back(glyph);
    const render_gl::FontAtlasKey key{1, 2, 3};
    const std::string bytes = render_gl::encode_font_atlas(key, atlas);

    const std::optional<render_gl::BakedAtlas> back = render_gl::decode_font_atlas(bytes, key);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->pixels, atlas.pixels);
    ASSERT_EQ(back->glyphs.size(), 1u);
    EXPECT_EQ(back->glyphs[0].v1, 0.5f);
    // Each key differs from the stored one in a single part, so every one of the three must be
    // compared.
    for (const render_gl::FontAtlasKey other :
         {render_gl::FontAtlasKey{9, 2, 3}, render_gl::FontAtlasKey{1, 9, 3},
          render_gl::FontAtlasKey{1, 2, 9}})
        EXPECT_FALSE(render_gl::decode_font_atlas(bytes, other).has_value());

    // A glyph that reaches outside the image is refused even when the file is whole.
    atlas.glyphs[0].u1 = 1.5f;
    // Encoded afresh with the matching key, so the bytes are whole and only the coordinate 1.5,
    // past the image's edge at 1, can cause the refusal.
    EXPECT_FALSE(render_gl::decode_font_atlas(render_gl::encode_font_atlas(key, atlas), key).has_value());
}

TEST(FontAtlasCache, TheCacheFolderFollowsTheXdgRules) {
    const char* saved_cache = std::getenv("XDG_CACHE_HOME");
    const char* saved_home = std::getenv("HOME");
    // Copied before the first setenv, which may overwrite or move the text that getenv pointed to.
    // The pointers serve later only to tell whether a variable was set.
    const std::string cache = saved_cache ? saved_cache : "";
    const std::string home = saved_home ? saved_home : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_CACHE_HOME", "/var/cache/player", 1);
    EXPECT_EQ(render_gl::default_font_cache_folder(), fs::path("/var/cache/player/doubleroll"));
    setenv("XDG_CACHE_HOME", "relative/cache", 1);
    // A relative XDG_CACHE_HOME is passed over as if unset, so the folder falls back to .cache
    // under HOME.
    EXPECT_EQ(render_gl::default_font_cache_folder(), fs::path("/home/player/.cache/doubleroll"));
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(render_gl::default_font_cache_folder(), fs::path("/home/player/.cache/doubleroll"));
    unsetenv("HOME");
    // With neither variable set there is no folder to name, and the result is empty.
    EXPECT_FALSE(render_gl::default_font_cache_folder().has_value());
    // Both variables are unset by now, so one that was unset at the start is rightly left alone.
    // The checks above are EXPECTs, which let the test run on to this point even when one fails,
    // so later tests see the old environment.
    if (saved_cache)
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    if (saved_home)
        setenv("HOME", home.c_str(), 1);
}

TEST(FontTextures, SmallerImagesAverageTheirBlocksRoundingUp) {
    // 2x2 blocks: (0 1 / 1 1) halves across to 1 and 1, then 1; (0 0 / 0 3) to 0 and 2, then 1;
    // (10 20 / 30 41) to 15 and 36, then 26; (255 255 / 254 255) to 255 and 255, then 255.
    const std::vector<uint8_t> image{0, 1, 0, 0, 1, 1, 0, 3, 10, 20, 255, 255, 30, 41, 254, 255};
    // The image is stored row by row, so the first block is bytes 0, 1, 4 and 5. Rounding happens
    // twice, across and then down: 30 and 41 give 35.5, so 36, and 15 with 36 gives 25.5, so 26.
    EXPECT_EQ(render_gl::halve_image(image, 4), (std::vector<uint8_t>{1, 1, 26, 255}));
    // Across, 1.5 and 3.5 become 2 and 4, and their mean is 3.
    EXPECT_EQ(render_gl::halve_image({1, 2, 3, 4}, 2), (std::vector<uint8_t>{3}));
}

} // namespace
