// FrameRenderer: one frame of the world and its UI, drawn into the window.
#pragma once

#include "app/render_gl/FontTextures.h"
#include "app/render_gl/FrameTarget.h"
#include "app/render_gl/SceneRenderer.h"
#include "app/render_gl/UiRenderer.h"

namespace render_gl {

class FrameRenderer {
public:
    // Needs the window's context current; throws std::runtime_error with the line to show when the
    // fonts or shaders cannot be had.
    explicit FrameRenderer(GlFlavour flavour);
    // The same with the fonts' atlases already loaded (see load_font_atlases).
    FrameRenderer(GlFlavour flavour, FontAtlases atlases);

    // Draws the current world's render list, then its UI, and leaves the result in the window's
    // back buffer (not yet shown).
    void draw(const engine::Screen& screen, double time);
    // Whether frames of this size are drawn anti-aliased (the target is made here if need be).
    bool multisampled(int width, int height) {
        const engine::Screen scene = scene_size({width, height});
        target_.begin(scene.width, scene.height);
        return target_.multisampled();
    }

private:
    // The size the world is drawn at for a window of `screen`'s size: the same, or smaller in
    // proportion, so that no more than scene_pixel_cap_ pixels are drawn.
    engine::Screen scene_size(const engine::Screen& screen) const;

    // The most pixels the world is drawn with: a phone's or a large window's frame above it is
    // drawn smaller and stretched over the window (the interface stays at the window's own size).
    // A software renderer's frame time goes with the pixels drawn; a GPU's fill rate too.
    int scene_pixel_cap_ = 600 * 1080;
    FontTextures fonts_;
    SceneRenderer scene_;
    UiRenderer ui_;
    FrameTarget target_;
};

} // namespace render_gl
