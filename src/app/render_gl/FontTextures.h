// FontTextures: the regular and bold font atlases and their GL textures, shared by the renderers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/render_gl/FontAtlas.h"
#include "app/render_gl/GlObjects.h"

namespace render_gl {

struct FontFace {
    std::unique_ptr<FontAtlas> atlas;
    GlTexture texture;
};

struct FontTextures {
    FontFace regular;
    FontFace bold;

    const FontFace& face(bool want_bold) const { return want_bold ? bold : regular; }
};

// Draws the glyph quads of one text layout as triangles (position, uv) streamed to the GPU, with
// the face's atlas on texture unit 0. The caller's text program is current with its uniforms set.
class GlyphBatch {
public:
    GlyphBatch();
    void draw(const TextLayout& layout, const FontFace& face);

private:
    GlVertexArray vao_;
    GlBuffer vertices_;
};

// The next smaller image of a square single-channel image of even `size` (rows from the top): each
// pixel the mean of the 2x2 block it covers, halved across and then down, each halving rounded up.
// The same as Mesa's software renderer makes of glGenerateMipmap, so the text looks the same; made
// here, it spares the driver compiling a shader at start-up to do it.
std::vector<uint8_t> halve_image(const std::vector<uint8_t>& image, int size);

// The two faces' atlases before they reach the driver.
struct FontAtlases {
    std::unique_ptr<FontAtlas> regular;
    std::unique_ptr<FontAtlas> bold;
};

// Finds DejaVu Sans and DejaVu Sans Bold and bakes them, or takes their atlases from the cache
// folder. Needs no GL context, so it may run on another thread while the window opens. Throws
// std::runtime_error with the one line to show when a font is missing or unreadable.
FontAtlases load_font_atlases();
// Uploads the atlases as textures with their mipmaps; needs the context current.
FontTextures upload_font_textures(FontAtlases atlases);

} // namespace render_gl
