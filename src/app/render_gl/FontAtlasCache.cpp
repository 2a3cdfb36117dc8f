// The stored form of a baked atlas and where it is kept.
#include "app/render_gl/FontAtlasCache.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace render_gl {
namespace {

// Bumped whenever the layout below changes, so an older file is simply baked over.
constexpr std::string_view magic = "doubleroll font atlas 1\n";
// Decoding rejects a stored size or glyph count above these limits before it resizes the glyph
// list, so a bad count cannot ask for a huge allocation. Encoding does not apply them: a larger
// atlas would be written but never read back.
constexpr int largest_atlas = 8192;
constexpr uint32_t most_glyphs = 65536;

// Values go out in the machine's own byte order, and Reader copies them back the same way, so the
// two must change together.
void put_u32(std::string& out, uint32_t value) {
    char bytes[4];
    std::memcpy(bytes, &value, sizeof bytes);
    out.append(bytes, sizeof bytes);
}

void put_u64(std::string& out, uint64_t value) {
    char bytes[8];
    std::memcpy(bytes, &value, sizeof bytes);
    out.append(bytes, sizeof bytes);
}

void put_float(std::string& out, float value) {
    put_u32(out, std::bit_cast<uint32_t>(value));
}

// Reads fixed-size values front to back; once a read runs past the end every later one fails too.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    // at_ never passes the end, so the subtraction cannot wrap. A failed read leaves `out`
    // untouched and the position where it was.
    bool take(void* out, size_t count) {
        if (!ok_ || bytes_.size() - at_ < count) {
            ok_ = false;
            return false;
        }
        std::memcpy(out, bytes_.data() + at_, count);
        at_ += count;
        return true;
    }
    // Gives 0 once reading has failed, which is also a valid stored value, so callers must look at
    // ok() before trusting what they read.
    uint32_t u32() {
        uint32_t value = 0;
        take(&value, sizeof value);
        return value;
    }
    uint64_t u64() {
        uint64_t value = 0;
        take(&value, sizeof value);
        return value;
    }
    float real() { return std::bit_cast<float>(u32()); }
    std::string_view rest() const { return bytes_.substr(at_); }
    void skip(size_t count) {
        if (bytes_.size() - at_ < count)
            ok_ = false;
        else
            at_ += count;
    }
    bool ok() const { return ok_; }

private:
    std::string_view bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

bool in_unit(float value) {
    return std::isfinite(value) && value >= 0.0f && value <= 1.0f;
}

// Finiteness is tested explicitly because an infinite width would pass the >= 0 test. An index
// stored with its top bit set turns negative in the cast to int and is refused here.
bool sane(const BakedGlyph& g) {
    return std::isfinite(g.advance) && std::isfinite(g.x_offset) && std::isfinite(g.top) &&
           std::isfinite(g.width) && std::isfinite(g.height) && g.width >= 0.0f && g.height >= 0.0f &&
           in_unit(g.u0) && in_unit(g.v0) && in_unit(g.u1) && in_unit(g.v1) && g.index >= 0 &&
           g.codepoint <= 0x10FFFF;
}

} // namespace

uint64_t content_hash(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which
        // would flip the upper 56 bits of the hash as well.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string encode_font_atlas(const FontAtlasKey& key, const BakedAtlas& atlas) {
    std::string out;
    // A glyph takes 44 bytes: eleven four-byte fields, namely the codepoint, nine floats and the
    // index. The 64 more than covers the fixed part, 24 bytes of key, 8 of size and count, and 8
    // of closing hash.
    out.reserve(magic.size() + 64 + atlas.glyphs.size() * 44 + atlas.pixels.size());
    out.append(magic);
    put_u64(out, key.font_hash);
    put_u64(out, key.font_bytes);
    put_u64(out, key.parameters_hash);
    put_u32(out, static_cast<uint32_t>(atlas.size));
    put_u32(out, static_cast<uint32_t>(atlas.glyphs.size()));
    for (const BakedGlyph& g : atlas.glyphs) {
        put_u32(out, g.codepoint);
        for (const float value : {g.advance, g.x_offset, g.top, g.width, g.height, g.u0, g.v0, g.u1, g.v1})
            put_float(out, value);
        put_u32(out, static_cast<uint32_t>(g.index));
    }
    // No pixel count is stored. The decoder works it out from the size, so an image that is not
    // exactly size * size bytes is refused on reading.
    out.append(reinterpret_cast<const char*>(atlas.pixels.data()), atlas.pixels.size());
    // Last, over everything before it: a file cut short or altered on the disk is caught here.
    put_u64(out, content_hash(out));
    return out;
}

// Checks run from cheap and general to specific: the magic, the hash over the whole body, the key,
// the limits, each glyph, then the pixel count. The field order must match encode_font_atlas
// exactly.
std::optional<BakedAtlas> decode_font_atlas(std::string_view bytes, const FontAtlasKey& key) {
    // The length test also keeps the subtraction for `body` from wrapping on very short input.
    if (bytes.size() < magic.size() + sizeof(uint64_t) || bytes.substr(0, magic.size()) != magic)
        return std::nullopt;
    const std::string_view body = bytes.substr(0, bytes.size() - sizeof(uint64_t));
    uint64_t stored_hash = 0;
    // Copied rather than read through a cast pointer, since the hash may start at an address not
    // aligned for a uint64_t.
    std::memcpy(&stored_hash, bytes.data() + body.size(), sizeof stored_hash);
    if (stored_hash != content_hash(body))
        return std::nullopt;

    Reader in(body);
    in.skip(magic.size());
    FontAtlasKey stored;
    stored.font_hash = in.u64();
    stored.font_bytes = in.u64();
    stored.parameters_hash = in.u64();
    if (!in.ok() || stored != key)
        return std::nullopt;
    BakedAtlas atlas;
    const uint32_t size = in.u32();
    const uint32_t count = in.u32();
    if (!in.ok() || size == 0 || size > largest_atlas || count > most_glyphs)
        return std::nullopt;
    atlas.size = static_cast<int>(size);
    atlas.glyphs.resize(count);
    for (BakedGlyph& g : atlas.glyphs) {
        g.codepoint = in.u32();
        for (float* value :
             {&g.advance, &g.x_offset, &g.top, &g.width, &g.height, &g.u0, &g.v0, &g.u1, &g.v1})
            *value = in.real();
        g.index = static_cast<int>(in.u32());
        if (!in.ok() || !sane(g))
            return std::nullopt;
    }
    // Widened before multiplying. The comparison is for equality, so leftover bytes are refused as
    // well as missing ones: a size of 512 needs exactly 262144.
    const size_t pixel_count = static_cast<size_t>(size) * size;
    if (!in.ok() || in.rest().size() != pixel_count)
        return std::nullopt;
    const std::string_view pixels = in.rest();
    atlas.pixels.assign(pixels.begin(), pixels.end());
    return atlas;
}

// Writes the hash as sixteen hex digits, highest first, so 0x1f gives
// "font-000000000000001f.atlas". Only the font's hash is in the name: the same font baked with
// other parameters maps to the same file, and the key check in decode_font_atlas tells them apart.
std::string font_atlas_file_name(const FontAtlasKey& key) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string name = "font-";
    for (int shift = 60; shift >= 0; shift -= 4)
        name += digits[(key.font_hash >> shift) & 0xFu];
    return name + ".atlas";
}

std::optional<std::filesystem::path> default_font_cache_folder() {
    // An empty variable counts as unset. This only builds the path and does not create the folder.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) {
        const std::filesystem::path root(cache);
        if (root.is_absolute())
            return root / "doubleroll";
    }
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "doubleroll";
    return std::nullopt;
}

} // namespace render_gl
