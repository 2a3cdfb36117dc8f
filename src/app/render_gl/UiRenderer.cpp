// Drawing the UI.
#include "app/render_gl/UiRenderer.h"

#include <algorithm>

#include "app/render_gl/Shaders.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "looks/SpriteLooks.h"

namespace render_gl {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;

// A pressed button and everything on it shrinks a little about its centre, as a key going down.
constexpr float pressed_scale = 0.95f;
// Corner radius of rounded rectangles, in canvas units, and never more than a third of the
// shorter side so small badges stay round-cornered rather than become pills by accident.
constexpr float corner_radius = 28.0f;

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The nearest button on the object or above it that is held down now.
const engine::Button* pressed_button_above(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o; o = o->parent())
        if (const auto* b = o->find_component<engine::Button>(); b && b->enabled() && b->pressed())
            return b;
    return nullptr;
}

Rect scaled_about(const Rect& r, Vector2 centre, float s) {
    return {centre.x + (r.x - centre.x) * s, centre.y + (r.y - centre.y) * s, r.width * s, r.height * s};
}

} // namespace

UiRenderer::UiRenderer(GlFlavour flavour, const FontTextures& fonts)
    : fonts_(fonts),
      image_program_(flavour, "ui image", shaders::ui_vertex, shaders::ui_fragment, {"a_corner"}),
      text_program_(flavour, "ui text", shaders::ui_text_vertex, shaders::text_fragment,
                    {"a_position", "a_uv"}),
      quad_vao_(make_vertex_array()),
      quad_vertices_(make_buffer()) {
    glBindVertexArray(quad_vao_.get());
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glBindBuffer(GL_ARRAY_BUFFER, quad_vertices_.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

void UiRenderer::draw_image(const engine::UIDrawItem& item, const Rect& rect, float scale) {
    const engine::UIImage& image = *item.image;
    Color color = image.color();
    // The button's tint (normal, held, not interactable) colours the image on the button itself.
    if (item.button)
        color = times(color, item.button->current_tint());
    color.a *= item.alpha;
    if (color.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f || image.fill_amount() <= 0.0f)
        return;
    // The UI shader draws each sprite look by its number.
    const looks::SpriteLook kind = looks::sprite_look_of(image);
    image_program_.set("u_rect", Color{rect.x, rect.y, rect.width, rect.height});
    image_program_.set("u_color", color);
    image_program_.set("u_kind", static_cast<int>(kind));
    image_program_.set("u_fill", image.fill_amount());
    image_program_.set("u_radius", std::min(corner_radius * scale, std::min(rect.width, rect.height) / 3.0f));
    image_program_.set("u_scale", scale);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void UiRenderer::draw_text(const engine::UIDrawItem& item, const Rect& rect, float scale) {
    const engine::UIText& text = *item.text;
    Color color = text.color();
    color.a *= item.alpha;
    if (color.a <= 0.0f || text.text().empty() || text.font_size() <= 0.0f)
        return;
    const FontFace& face = fonts_.face(text.bold());
    const TextLayout layout =
        face.atlas->layout(text.text(), text.font_size() * scale, text.alignment(), rect);
    if (layout.quads.empty())
        return;
    text_program_.set("u_color", color);
    text_program_.set("u_outline", 0.0f);
    glyphs_.draw(layout, face);
}

void UiRenderer::draw(const std::vector<engine::UIDrawItem>& items, const engine::Screen& screen) {
    screen_ = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
    glViewport(0, 0, screen.width, screen.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const engine::UIDrawItem& item : items) {
        if (item.alpha <= 0.0f)
            continue;
        Rect rect = item.screen_rect;
        // Pixels per own unit of the element: the canvas scale and every local scale above it, so
        // text inside a popup that pops in grows with it.
        float scale = item.rect ? item.rect->screen_scale().y : item.canvas_scale;
        if (const engine::Button* pressed = pressed_button_above(*item.object)) {
            rect = scaled_about(rect, pressed->screen_rect().center(), pressed_scale);
            scale *= pressed_scale;
        }
        if (item.image) {
            image_program_.use();
            image_program_.set("u_screen", screen_);
            glBindVertexArray(quad_vao_.get());
            draw_image(item, rect, scale);
        }
        if (item.text) {
            text_program_.use();
            text_program_.set("u_screen", screen_);
            text_program_.set("u_atlas", 0);
            draw_text(item, rect, scale);
        }
    }
    glBindVertexArray(0);
}

} // namespace render_gl
