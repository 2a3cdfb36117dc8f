// Loading the two font faces into textures.
#include "app/render_gl/FontTextures.h"

#include <bit>
#include <stdexcept>
#include <vector>

namespace render_gl {
namespace {

// Turns the two font files into mipmapped GL textures and draws laid-out text from them. The work
// is split in two: loading finds and bakes the atlases without touching GL, then uploading moves
// each one into a FontFace, builds its smaller levels and frees the CPU pixels. The atlas object
// stays in the face because layout still needs its glyph metrics. A GlyphBatch then streams the
// quads of one layout at a time into its own buffer and draws them with the face's texture.
std::unique_ptr<FontAtlas> load_atlas(bool bold) {
    const std::optional<std::filesystem::path> file = find_game_font(bold);
    if (!file)
        throw std::runtime_error(missing_font_message());
    return std::make_unique<FontAtlas>(*file, default_font_cache_folder());
}

FontFace upload(std::unique_ptr<FontAtlas> atlas) {
    FontFace face;
    face.atlas = std::move(atlas);
    face.texture = make_texture();
    glBindTexture(GL_TEXTURE_2D, face.texture.get());
    // Rows are packed one byte per pixel. Under the default alignment of 4, GL would expect
    // padding after the rows of the 2 and 1 pixel wide levels and read past the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int size = face.atlas->atlas_size();
    // The sampling first: a driver may size the texture's storage from it when the first level
    // arrives, and storage guessed for other sampling is made again, the old copy kept meanwhile.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE,
                 face.atlas->pixels().data());
    // With a power of two each side halves evenly down to 1, so halve_image never meets an odd
    // size above that: 1024 gives ten further levels. The chain must reach 1x1, or the mipmapped
    // minifying filter finds the texture incomplete.
    if (std::has_single_bit(static_cast<unsigned>(size))) {
        std::vector<uint8_t> image = face.atlas->pixels();
        for (int level = 1, side = size; side > 1; ++level) {
            image = halve_image(image, side);
            side /= 2;
            glTexImage2D(GL_TEXTURE_2D, level, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, image.data());
        }
    } else {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The driver has its own copy now.
    face.atlas->release_pixels();
    return face;
}

} // namespace

std::vector<uint8_t> halve_image(const std::vector<uint8_t>& image, int size) {
    const int half = size / 2;
    std::vector<uint8_t> out(static_cast<size_t>(half) * static_cast<size_t>(half));
    const auto at = [&](int x, int y) {
        return static_cast<unsigned>(
            image[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)]);
    };
    for (int y = 0; y < half; ++y) {
        for (int x = 0; x < half; ++x) {
            // Rounding up at both steps differs from one rounded mean: a block of 0, 1 over 0, 0
            // gives upper 1, lower 0 and a result of 1, where the plain mean of 0.25 would round
            // to 0.
            const unsigned upper = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + 1) / 2;
            const unsigned lower = (at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1) + 1) / 2;
            out[static_cast<size_t>(y) * static_cast<size_t>(half) + static_cast<size_t>(x)] =
                static_cast<uint8_t>((upper + lower + 1) / 2);
        }
    }
    return out;
}

FontAtlases load_font_atlases() {
    FontAtlases atlases;
    atlases.regular = load_atlas(false);
    atlases.bold = load_atlas(true);
    return atlases;
}

FontTextures upload_font_textures(FontAtlases atlases) {
    FontTextures fonts;
    fonts.regular = upload(std::move(atlases.regular));
    fonts.bold = upload(std::move(atlases.bold));
    return fonts;
}

// Needs a current context. The buffer is bound before the pointers are set because each
// glVertexAttribPointer call records the buffer bound at that moment in the vertex array.
GlyphBatch::GlyphBatch() : vao_(make_vertex_array()), vertices_(make_buffer()) {
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), buffer_offset(2 * sizeof(float)));
    glBindVertexArray(0);
}

void GlyphBatch::draw(const TextLayout& layout, const FontFace& face) {
    std::vector<float> vertices;
    vertices.reserve(layout.quads.size() * 24);
    for (const GlyphQuad& q : layout.quads) {
        // Two triangles share the diagonal from (x0, y0) to (x1, y1). y points up while v runs
        // down from the top row, so the bottom edge y0 takes v1.
        const float corners[6][4] = {{q.x0, q.y0, q.u0, q.v1}, {q.x1, q.y0, q.u1, q.v1},
                                     {q.x1, q.y1, q.u1, q.v0}, {q.x0, q.y0, q.u0, q.v1},
                                     {q.x1, q.y1, q.u1, q.v0}, {q.x0, q.y1, q.u0, q.v0}};
        for (const auto& c : corners)
            vertices.insert(vertices.end(), c, c + 4);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, face.texture.get());
    glBindVertexArray(vao_.get());
    // The vertex array does not restore this binding, and glBufferData writes to whatever is bound
    // here.
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    // Four floats make a vertex, so 3 quads give 72 floats and 18 vertices. An empty layout draws
    // nothing.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 4));
}

} // namespace render_gl
