// Drawing a frame.
#include "app/desktop/FrameRenderer.h"

#include "engine/render/render_list.h"
#include "engine/ui/ui_draw_list.h"

namespace desktop {

FrameRenderer::FrameRenderer(GlFlavour flavour)
    : fonts_(load_font_textures()), scene_(flavour, fonts_), ui_(flavour, fonts_), target_(4, flavour) {}

void FrameRenderer::draw(const engine::Screen& screen, double time) {
    target_.begin(screen.width, screen.height);
    scene_.draw(engine::collect_render_list(), screen, time);
    ui_.draw(engine::ui_draw_list(), screen);
    target_.finish();
}

} // namespace desktop
