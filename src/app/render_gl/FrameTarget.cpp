// The multisampled frame and its resolve.
#include "app/render_gl/FrameTarget.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/render_gl/Shaders.h"

namespace render_gl {

FrameTarget::FrameTarget(int samples, GlFlavour flavour, Resolve resolve)
    : samples_(samples), flavour_(flavour) {
#ifndef __EMSCRIPTEN__
    if (resolve != Resolve::by_drawing_when_possible || flavour_ != GlFlavour::core33 || samples_ <= 1 ||
        glTexImage2DMultisample == nullptr)
        return;
    try {
        resolve_program_.emplace(flavour_, "resolve", shaders::resolve_vertex, shaders::resolve_fragment,
                                 std::vector<std::string>{});
    } catch (const std::runtime_error&) {
        // The blit resolves the frame as well; drawing it is only the quicker start.
        return;
    }
    resolve_program_->use();
    resolve_program_->set("u_frame", 0);
    glUseProgram(0);
    resolve_vertices_ = make_vertex_array();
#else
    // A page's WebGL 2 has no multisampled textures: always the blit.
    (void)resolve;
#endif
}

namespace {

// Storage for the bound renderbuffer, multisampled when the frame has more than one sample a pixel.
void renderbuffer_storage(int samples, GLenum format, int width, int height) {
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
}

// A single-sampled colour frame of `width` x `height`, left bound for drawing.
void make_plain_frame(GlFramebuffer& frame, GlRenderbuffer& color, int width, int height) {
    frame = make_framebuffer();
    color = make_renderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, color.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, frame.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.get());
}

} // namespace

void FrameTarget::release() {
    framebuffer_.reset();
    color_.reset();
    color_samples_.reset();
    depth_.reset();
    resolved_.reset();
    resolved_color_.reset();
    stretched_.reset();
    stretched_color_.reset();
    multisampled_ = false;
}

void FrameTarget::attach_color(int samples, bool resolve_by_draw) {
    if (resolve_by_draw) {
#ifndef __EMSCRIPTEN__
        color_samples_ = make_texture();
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, color_samples_.get());
        // Fixed sample locations: required beside a renderbuffer (the depth) in one framebuffer.
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width_, height_, GL_TRUE);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE,
                               color_samples_.get(), 0);
#endif
    } else {
        color_ = make_renderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, color_.get());
        renderbuffer_storage(samples, GL_RGBA8, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_.get());
    }
}

void FrameTarget::allocate() {
    release();
    if (failed_)
        return;
    GLint max_samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    // The window has no depth or stencil of its own, so a driver without multisampling still
    // draws into a frame of ours, one sample a pixel.
    const int samples = std::min(samples_, static_cast<int>(max_samples));
    multisampled_ = samples > 1;
    const bool resolve_by_draw = multisampled_ && resolve_program_;
    framebuffer_ = make_framebuffer();
    depth_ = make_renderbuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    attach_color(samples, resolve_by_draw);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.get());
    renderbuffer_storage(samples, GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (resolve_by_draw && !complete) {
        // A driver that will not pair a multisampled texture with our depth (or has fewer samples
        // for textures than for renderbuffers) still resolves by blit. What it refused was
        // handled here, so it is not left to be reported as a fault of the drawing.
        (void)take_gl_error();
        resolve_program_.reset();
        allocate();
        return;
    }
    if (resolve_by_draw) {
        // The driver may give more samples than asked for; the mean is over the ones it gave.
        GLint given = 0;
        glGetIntegerv(GL_SAMPLES, &given);
        resolve_program_->use();
        resolve_program_->set("u_samples", std::max(1, static_cast<int>(given)));
        glUseProgram(0);
    }
    if (multisampled_ && flavour_ == GlFlavour::es30) {
        make_plain_frame(resolved_, resolved_color_, width_, height_);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (!complete) {
        failed_ = true;
        release();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::begin(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width != width_ || height != height_ || (!framebuffer_ && !failed_)) {
        width_ = width;
        height_ = height;
        allocate();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_ ? framebuffer_.get() : 0);
}

void FrameTarget::finish() {
    finish(width_, height_);
}

GLuint FrameTarget::stretch_source() {
    if (resolved_)
        return resolved_.get();
    if (!multisampled_)
        return framebuffer_.get();
    if (!stretched_)
        make_plain_frame(stretched_, stretched_color_, width_, height_);
    return stretched_.get();
}

void FrameTarget::finish(int window_width, int window_height) {
    if (!framebuffer_)
        return;
    if (window_width == width_ && window_height == height_) {
        if (color_samples_) {
            resolve_by_drawing(0);
            return;
        }
    } else {
        // Resolved at the frame's size first (a multisampled frame cannot be stretched as it is
        // resolved), then stretched over the window with linear filtering.
        const GLuint source = stretch_source();
        if (color_samples_) {
            resolve_by_drawing(source);
        } else if (source != framebuffer_.get()) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.get());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, source);
            glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, window_width, window_height, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.get());
    if (resolved_) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.get());
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.get());
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::resolve_by_drawing(GLuint into) {
#ifndef __EMSCRIPTEN__
    glBindFramebuffer(GL_FRAMEBUFFER, into);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    resolve_program_->use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, color_samples_.get());
    glBindVertexArray(resolve_vertices_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
#else
    (void)into;
#endif
}

} // namespace render_gl
