// FrameTarget: the multisampled framebuffer a frame is drawn into, resolved onto the window.
#pragma once

#include <optional>

#include "app/render_gl/GlObjects.h"
#include "app/render_gl/ShaderProgram.h"

namespace render_gl {

// Anti-aliasing that does not depend on what the window system offers: the frame is drawn with
// `samples` samples a pixel off screen and resolved into the window's back buffer. Desktop OpenGL
// resolves straight into it, whatever its format (how, below); OpenGL ES resolves only between
// identical formats (and the window's may lack alpha), so there the frame is resolved into a plain
// frame of its own format first and that is copied. Without multisampling the frame is still ours,
// one sample a pixel, since the window is opened without depth or stencil: the frame's own buffers
// are the only ones drawn into, and the window's would be memory spent for nothing. Only when the
// driver refuses even that do frames go straight to the window.
//
// On desktop OpenGL the samples are a texture and the resolve is a draw of our own rather than a
// blit: the same picture, but the blit runs programs internal to the driver, which a software
// renderer compiles afresh on every launch (tens of milliseconds before the first frame), while
// our program is compiled once and kept in the driver's shader cache.
class FrameTarget {
public:
    enum class Resolve { by_drawing_when_possible, by_blit };

    // Needs the context current.
    FrameTarget(int samples, GlFlavour flavour, Resolve resolve = Resolve::by_drawing_when_possible);

    // Makes the target `width` x `height` (reallocating only on a change) and binds it for drawing.
    void begin(int width, int height);
    // Resolves into the window's framebuffer, which is left bound; a resolve by drawing also leaves
    // depth testing, stencil testing, culling and blending off, and no program's vertex array bound.
    void finish();
    // The same into a window of another size than the frame's: the resolved frame is stretched
    // over it, filtered (a frame drawn at a lower render scale, shown at the window's size).
    void finish(int window_width, int window_height);
    bool multisampled() const { return multisampled_; }
    // Whether frames are drawn into the target (not straight into the window), once it is made.
    bool ready() const { return static_cast<bool>(framebuffer_); }
    // Whether frames are resolved by our own draw (see above), once the target is made.
    bool resolves_by_drawing() const { return static_cast<bool>(color_samples_); }
    int samples() const { return samples_; }

private:
    // Makes the frame's buffers for the current size (the ones before it let go).
    void allocate();
    // Lets go of every buffer of the frame.
    void release();
    // Attaches the colour to the bound framebuffer: a multisampled texture when our own draw
    // resolves the frame, else a renderbuffer of `samples` samples.
    void attach_color(int samples, bool resolve_by_draw);
    void resolve_by_drawing(GLuint into);
    // The single-sampled frame a stretched resolve goes through, made on first use.
    GLuint stretch_source();

    int samples_;
    GlFlavour flavour_;
    int width_ = 0;
    int height_ = 0;
    bool failed_ = false;
    bool multisampled_ = false;
    GlFramebuffer framebuffer_;
    // The frame's colour: a renderbuffer, or a multisampled texture when it is resolved by drawing.
    GlRenderbuffer color_;
    GlTexture color_samples_;
    GlRenderbuffer depth_;
    // Only on OpenGL ES: the single-sampled frame the resolve goes through.
    GlFramebuffer resolved_;
    GlRenderbuffer resolved_color_;
    // Only on desktop OpenGL, for a frame stretched over the window: its resolve, single-sampled.
    GlFramebuffer stretched_;
    GlRenderbuffer stretched_color_;
    // Only on desktop OpenGL with multisampled textures: the resolve drawn into the window.
    std::optional<ShaderProgram> resolve_program_;
    GlVertexArray resolve_vertices_;
};

} // namespace render_gl
