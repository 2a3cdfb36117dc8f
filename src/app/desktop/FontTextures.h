// FontTextures: the regular and bold font atlases and their GL textures, shared by the renderers.
#pragma once

#include <memory>

#include "app/desktop/FontAtlas.h"
#include "app/desktop/GlObjects.h"

namespace desktop {

struct FontFace {
    std::unique_ptr<FontAtlas> atlas;
    GlTexture texture;
};

struct FontTextures {
    FontFace regular;
    FontFace bold;

    const FontFace& face(bool want_bold) const { return want_bold ? bold : regular; }
};

// Finds DejaVu Sans and DejaVu Sans Bold, bakes them and uploads the atlases. Throws
// std::runtime_error with the one line to show when a font is missing or unreadable.
FontTextures load_font_textures();

} // namespace desktop
