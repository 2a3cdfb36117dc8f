// Drawing a frame.
#include "app/desktop/FrameRenderer.h"

#include "engine/render/render_list.h"
#include "engine/ui/ui_draw_list.h"

namespace desktop {

FrameRenderer::FrameRenderer(GlFlavour flavour)
    : fonts_(load_font_textures()), scene_(flavour, fonts_), ui_(flavour, fonts_), target_(4) {}

void FrameRenderer::draw(const engine::Screen& screen, double time) {
    target_.begin(screen.width, screen.height);
    const engine::RenderList list = engine::collect_render_list();
    scene_.draw(list, screen, time);
    ui_.draw(engine::ui_draw_list(), screen);
    scene_.draw_over_interface(list, screen, time);
    target_.finish();
}

} // namespace desktop
