// The multisampled frame and its resolve.
#include "app/desktop/FrameTarget.h"

#include <algorithm>

namespace desktop {

// Rebuilds the buffers at width_ x height_, which begin sets beforehand. The old ones are released
// first, so two sizes are not held at once. After a failure failed_ stays set: later calls only
// clear, framebuffer_ stays empty, and begin and finish take that as drawing straight to the
// window.
void FrameTarget::allocate() {
    framebuffer_.reset();
    color_.reset();
    depth_.reset();
    resolved_.reset();
    resolved_color_.reset();
    multisampled_ = false;
    if (failed_)
        return;
    GLint max_samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    // The window has no depth or stencil of its own, so a driver without multisampling still
    // draws into a frame of ours, one sample a pixel.
    const int samples = std::min(samples_, static_cast<int>(max_samples));
    // With samples_ at 4, a driver maximum of 8 gives 4 samples and a maximum of 1 gives plain
    // storage.
    multisampled_ = samples > 1;
    const auto storage = [&](GLenum format) {
        if (multisampled_)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width_, height_);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width_, height_);
    };
    framebuffer_ = make_framebuffer();
    color_ = make_renderbuffer();
    depth_ = make_renderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, color_.get());
    storage(GL_RGBA8);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.get());
    // Colour and depth go through the same helper because attachments with differing sample counts
    // would make the framebuffer incomplete.
    storage(GL_DEPTH24_STENCIL8);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (multisampled_ && flavour_ == GlFlavour::es30) {
        resolved_ = make_framebuffer();
        resolved_color_ = make_renderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, resolved_color_.get());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolved_.get());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  resolved_color_.get());
        // The status is that of the framebuffer bound now, so the first result is carried along:
        // both must be complete.
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // Nothing half-built is kept, since finish picks its path by which framebuffers exist.
    if (!complete) {
        failed_ = true;
        multisampled_ = false;
        framebuffer_.reset();
        color_.reset();
        depth_.reset();
        resolved_.reset();
        resolved_color_.reset();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::begin(int width, int height) {
    // A side of 0 becomes 1, so storage is never requested with an empty size.
    width = std::max(1, width);
    height = std::max(1, height);
    // The failed_ test stops a refused frame from being tried again on every call at an unchanged
    // size.
    if (width != width_ || height != height_ || (!framebuffer_ && !failed_)) {
        width_ = width;
        height_ = height;
        allocate();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_ ? framebuffer_.get() : 0);
}

void FrameTarget::finish() {
    // Without a frame of our own the drawing already went to the window, so there is nothing to
    // copy.
    if (!framebuffer_)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.get());
    if (resolved_) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.get());
        // Averages the samples into the plain frame, which then becomes the source of the copy
        // below. Source and target rectangles are equal, as a multisample resolve requires.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.get());
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binds the window for reading as well as drawing; until here reads still came from our frame.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace desktop
