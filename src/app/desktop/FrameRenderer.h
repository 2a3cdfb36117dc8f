// FrameRenderer: one frame of the world and its UI, drawn into the window.
#pragma once

#include "app/desktop/FontTextures.h"
#include "app/desktop/FrameTarget.h"
#include "app/desktop/SceneRenderer.h"
#include "app/desktop/UiRenderer.h"

namespace desktop {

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
        target_.begin(width, height);
        return target_.multisampled();
    }

private:
    FontTextures fonts_;
    SceneRenderer scene_;
    UiRenderer ui_;
    FrameTarget target_;
};

} // namespace desktop
