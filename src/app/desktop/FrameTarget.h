// FrameTarget: the multisampled framebuffer a frame is drawn into, resolved onto the window.
#pragma once

#include "app/desktop/GlObjects.h"
#include "app/desktop/ShaderProgram.h"

namespace desktop {

// Anti-aliasing that does not depend on what the window system offers: the frame is drawn with
// `samples` samples a pixel off screen and resolved into the window's back buffer. Desktop OpenGL
// resolves straight into it, whatever its format; OpenGL ES resolves only between identical
// formats (and the window's may lack alpha), so there the frame is resolved into a plain frame of
// its own format first and that is copied. Without multisampling the frame is still ours, one
// sample a pixel, since the window is opened without depth or stencil: the frame's own buffers are
// the only ones drawn into, and the window's would be memory spent for nothing. Only when the
// driver refuses even that do frames go straight to the window.
class FrameTarget {
public:
    FrameTarget(int samples, GlFlavour flavour) : samples_(samples), flavour_(flavour) {}

    // Makes the target `width` x `height` (reallocating only on a change) and binds it for drawing.
    void begin(int width, int height);
    // Resolves into the window's framebuffer, which is left bound.
    void finish();
    bool multisampled() const { return multisampled_; }
    int samples() const { return samples_; }

private:
    void allocate();

    int samples_;
    GlFlavour flavour_;
    int width_ = 0;
    int height_ = 0;
    bool failed_ = false;
    bool multisampled_ = false;
    GlFramebuffer framebuffer_;
    GlRenderbuffer color_;
    GlRenderbuffer depth_;
    // Only on OpenGL ES: the single-sampled frame the resolve goes through.
    GlFramebuffer resolved_;
    GlRenderbuffer resolved_color_;
};

} // namespace desktop
