// Loading the OpenGL entry points through the window's lookup, which knows the driver's library.
#include "app/render_gl/GlApi.h"

namespace render_gl {

// Defines the pointers through which the renderer makes its GL calls and turns GL's error flags
// into text. On the desktop each pointer is null until load_gl_functions has run with the context
// current, so that comes first, even before take_gl_error, which itself calls through one of them.
#define DESKTOP_GL_DEFINE(type, name) type name = nullptr;
DESKTOP_GL_FUNCTIONS(DESKTOP_GL_DEFINE)
#undef DESKTOP_GL_DEFINE
#ifndef __EMSCRIPTEN__
PFNGLTEXIMAGE2DMULTISAMPLEPROC glTexImage2DMultisample = nullptr;
#endif

std::string load_gl_functions(GlProcLookup lookup) {
    std::string missing;
#ifdef __EMSCRIPTEN__
    // The page links every WebGL 2 function it names; there is no driver to ask.
    (void)lookup;
// The leading :: picks the linked function; a bare name would find this namespace's own pointer.
#define DESKTOP_GL_LOAD(type, name) name = &::name;
#else
// A miss does not stop the loading, so the text names every absent function, as in "glClear,
// glEnable".
#define DESKTOP_GL_LOAD(type, name)                                                                          \
    name = reinterpret_cast<type>(lookup(#name));                                                            \
    if (!(name))                                                                                             \
        missing += (missing.empty() ? "" : ", ") + std::string(#name);
#endif
    DESKTOP_GL_FUNCTIONS(DESKTOP_GL_LOAD)
#undef DESKTOP_GL_LOAD
#ifndef __EMSCRIPTEN__
    glTexImage2DMultisample =
        reinterpret_cast<PFNGLTEXIMAGE2DMULTISAMPLEPROC>(lookup("glTexImage2DMultisample"));
#endif
    // A null glTexImage2DMultisample is not counted as missing; FrameTarget tests for it.
    return missing;
}

std::string take_gl_error() {
    std::string first;
    // The bound ends the loop even if glGetError keeps answering an error.
    for (int guard = 0; guard < 16; ++guard) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        // Later errors are still read, so they are not blamed on the next caller's work.
        if (!first.empty())
            continue;
        switch (error) {
            case GL_INVALID_ENUM:
                first = "GL_INVALID_ENUM";
                break;
            case GL_INVALID_VALUE:
                first = "GL_INVALID_VALUE";
                break;
            case GL_INVALID_OPERATION:
                first = "GL_INVALID_OPERATION";
                break;
            case GL_INVALID_FRAMEBUFFER_OPERATION:
                first = "GL_INVALID_FRAMEBUFFER_OPERATION";
                break;
            case GL_OUT_OF_MEMORY:
                first = "GL_OUT_OF_MEMORY";
                break;
            default:
                // The number is decimal: 0x0507 gives "GL error 1287".
                first = "GL error " + std::to_string(error);
                break;
        }
    }
    return first;
}

} // namespace render_gl
