// GlObjects: owning handles for GL buffers, vertex arrays, textures, framebuffers and programs.
#pragma once

#include <utility>

#include "app/render_gl/GlApi.h"

namespace render_gl {

// Owns one GL name and deletes it with `Delete` when it goes; moves hand the name over. The context
// must still be current when the handle goes (the renderer is torn down before the window).
template <void (*Delete)(GLuint)>
class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint name) : name_(name) {}
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;
    GlName(GlName&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
    GlName& operator=(GlName&& other) noexcept {
        if (this != &other) {
            reset();
            name_ = std::exchange(other.name_, 0);
        }
        return *this;
    }
    ~GlName() { reset(); }

    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    void reset() {
        if (name_ != 0)
            Delete(name_);
        name_ = 0;
    }

private:
    GLuint name_ = 0;
};

// Every glDelete* but the program's takes a count and an array of names; one name at a time here.
// `DeleteNames` is the loaded entry point itself, read when a name goes.
template <auto& DeleteNames>
void delete_one(GLuint name) {
    DeleteNames(1, &name);
}
inline void delete_program(GLuint name) {
    glDeleteProgram(name);
}

using GlBuffer = GlName<delete_one<glDeleteBuffers>>;
using GlVertexArray = GlName<delete_one<glDeleteVertexArrays>>;
using GlTexture = GlName<delete_one<glDeleteTextures>>;
using GlFramebuffer = GlName<delete_one<glDeleteFramebuffers>>;
using GlRenderbuffer = GlName<delete_one<glDeleteRenderbuffers>>;
using GlProgram = GlName<delete_program>;

// One new name from a glGen*, which all take a count and an array, owned by its handle.
template <class Name, auto& GenNames>
Name make_one() {
    GLuint name = 0;
    GenNames(1, &name);
    return Name(name);
}
inline GlBuffer make_buffer() {
    return make_one<GlBuffer, glGenBuffers>();
}
inline GlVertexArray make_vertex_array() {
    return make_one<GlVertexArray, glGenVertexArrays>();
}
inline GlTexture make_texture() {
    return make_one<GlTexture, glGenTextures>();
}
inline GlFramebuffer make_framebuffer() {
    return make_one<GlFramebuffer, glGenFramebuffers>();
}
inline GlRenderbuffer make_renderbuffer() {
    return make_one<GlRenderbuffer, glGenRenderbuffers>();
}

} // namespace render_gl
