// UiRenderer: draws the UI draw list over the world — images with their sprites, then texts.
#pragma once

#include "app/render_gl/FontTextures.h"
#include "app/render_gl/ShaderProgram.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_draw_list.h"

#include <vector>

namespace render_gl {

class UiRenderer {
public:
    UiRenderer(GlFlavour flavour, const FontTextures& fonts);

    void draw(const std::vector<engine::UIDrawItem>& items, const engine::Screen& screen);

private:
    void draw_image(const engine::UIDrawItem& item, const engine::Rect& rect, float scale);
    void draw_text(const engine::UIDrawItem& item, const engine::Rect& rect, float scale);

    const FontTextures& fonts_;
    ShaderProgram image_program_;
    ShaderProgram text_program_;
    GlVertexArray quad_vao_;
    GlBuffer quad_vertices_;
    GlyphBatch glyphs_;
    engine::Vector2 screen_{};
};

} // namespace render_gl
