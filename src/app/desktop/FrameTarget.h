// FrameTarget: the multisampled framebuffer a frame is drawn into, resolved onto the window.
#pragma once

#include "app/desktop/GlObjects.h"

namespace desktop {

// Anti-aliasing that does not depend on what the window system offers: the frame is drawn with
// `samples` samples a pixel off screen, resolved into a plain frame of the same format, and copied
// into the window's back buffer (OpenGL ES resolves only between identical formats, and the
// window's may lack alpha). When the driver refuses, frames go straight to the window (still
// correct, only with jagged edges).
class FrameTarget {
public:
    explicit FrameTarget(int samples) : samples_(samples) {}

    // Makes the target `width` x `height` (reallocating only on a change) and binds it for drawing.
    void begin(int width, int height);
    // Resolves into the window's framebuffer, which is left bound.
    void finish();
    bool multisampled() const { return static_cast<bool>(framebuffer_); }
    int samples() const { return samples_; }

private:
    void allocate();

    int samples_;
    int width_ = 0;
    int height_ = 0;
    bool failed_ = false;
    GlFramebuffer framebuffer_;
    GlRenderbuffer color_;
    GlRenderbuffer depth_;
    GlFramebuffer resolved_;
    GlRenderbuffer resolved_color_;
};

} // namespace desktop
