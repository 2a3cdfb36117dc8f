// Drawing a frame.
#include "app/desktop/FrameRenderer.h"

#include <utility>
#include <vector>

#include "engine/render/render_list.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_image.h"
#include "looks/SpriteLooks.h"

namespace desktop {

FrameRenderer::FrameRenderer(GlFlavour flavour) : FrameRenderer(flavour, load_font_atlases()) {}

FrameRenderer::FrameRenderer(GlFlavour flavour, FontAtlases atlases)
    : fonts_(upload_font_textures(std::move(atlases))),
      scene_(flavour, fonts_),
      ui_(flavour, fonts_),
      target_(4, flavour) {}

void FrameRenderer::draw(const engine::Screen& screen, double time) {
    target_.begin(screen.width, screen.height);
    const engine::RenderList list = engine::collect_render_list();
    scene_.draw(list, screen, time);
    // The effects that draw over the interface go in just above the topmost backdrop on screen (a
    // popup's dim), so the win's confetti falls between the dim and its card; with no backdrop
    // up, over the whole interface.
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
    target_.finish();
}

} // namespace desktop
