// Drawing a frame.
#include "app/render_gl/FrameRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/render_list.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_image.h"
#include "looks/SpriteLooks.h"

namespace render_gl {

FrameRenderer::FrameRenderer(GlFlavour flavour) : FrameRenderer(flavour, load_font_atlases()) {}

FrameRenderer::FrameRenderer(GlFlavour flavour, FontAtlases atlases)
    : fonts_(upload_font_textures(std::move(atlases))),
      scene_(flavour, fonts_),
      ui_(flavour, fonts_),
      target_(4, flavour) {}

engine::Screen FrameRenderer::scene_size(const engine::Screen& screen) const {
    const double pixels = static_cast<double>(screen.width) * static_cast<double>(screen.height);
    if (pixels <= static_cast<double>(scene_pixel_cap_))
        return screen;
    const double scale = std::sqrt(static_cast<double>(scene_pixel_cap_) / pixels);
    return {std::max(1, static_cast<int>(std::lround(screen.width * scale))),
            std::max(1, static_cast<int>(std::lround(screen.height * scale)))};
}

void FrameRenderer::draw(const engine::Screen& screen, double time) {
    engine::Screen scene_screen = scene_size(screen);
    target_.begin(scene_screen.width, scene_screen.height);
    // Without a target of our own the world goes straight to the window, at its size.
    if (!target_.ready() && (scene_screen.width != screen.width || scene_screen.height != screen.height)) {
        scene_screen = screen;
        target_.begin(screen.width, screen.height);
    }
    const engine::RenderList list = engine::collect_render_list();
    scene_.draw(list, scene_screen, time);
    target_.finish(screen.width, screen.height);
    // The interface goes over the resolved world, straight into the window at its full size, one
    // sample a pixel: its shapes and letters are anti-aliased by their own shaders, so they are as
    // smooth as in the multisampled frame, and sharp whatever the world's render scale, for a
    // quarter of the blending. The effects that draw over the interface go in just above the
    // topmost backdrop on screen (a popup's dim), so the win's confetti falls between the dim and
    // its card; with no backdrop up, over the whole interface.
    std::vector<engine::UIDrawItem> items = engine::ui_draw_list();
    auto split = items.end();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->image && it->alpha > 0.0f &&
            looks::sprite_look_of(*it->image) == looks::SpriteLook::backdrop) {
            split = it.base();
            break;
        }
    std::vector<engine::UIDrawItem> above(split, items.end());
    items.erase(split, items.end());
    ui_.draw(items, screen);
    scene_.draw_over_interface(list, screen, time);
    ui_.draw(above, screen);
}

} // namespace render_gl
