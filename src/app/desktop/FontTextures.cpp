// Loading the two font faces into textures.
#include "app/desktop/FontTextures.h"

#include <stdexcept>

namespace desktop {
namespace {

// Loads one weight and hands back its atlas together with the texture made from it. The file is
// looked up first, so a missing font throws before any GL object exists. A GL context must be
// current.
FontFace load_face(bool bold) {
    const std::optional<std::filesystem::path> file = find_game_font(bold);
    if (!file) throw std::runtime_error(missing_font_message());
    FontFace face;
    face.atlas = std::make_unique<FontAtlas>(*file);
    face.texture = make_texture();
    glBindTexture(GL_TEXTURE_2D, face.texture.get());
    // Makes GL step exactly `size` bytes a row; at alignment 4 a 510-byte row would be read as
    // 512, slanting the glyphs.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int size = face.atlas->atlas_size();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, face.atlas->pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Alignment is context-wide state, so GL's default goes back for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return face;
}

} // namespace

FontTextures load_font_textures() {
    FontTextures fonts;
    fonts.regular = load_face(false);
    fonts.bold = load_face(true);
    return fonts;
}

} // namespace desktop
