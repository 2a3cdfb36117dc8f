// The least a desktop program of ours can do: open the game's window with the game's OpenGL 3.3
// core context and present frames. By itself it presents one cleared frame and exits:
// bench/startup.sh times it beside the game, so the game's start-up is read against what SDL, the
// window system and the driver cost anyway. With --frames N it draws one full-screen textured quad
// a frame, N frames unpaced, the cost of touching every pixel of the window once: bench/frame.sh
// reads the game's drawn frame and its memory after a minute of play against it.
//
//   doubleroll-bare-window [--window WxH] [--frames N] [--frame-times FILE]
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Options {
    // The game's default window, in points.
    int width = 540;
    int height = 960;
    int frames = 0;
    const char* frame_times = nullptr;
};

// OpenGL 1's entry points have no pointer types in the headers.
using ClearColorFunction = void(APIENTRY*)(GLfloat, GLfloat, GLfloat, GLfloat);
using ClearFunction = void(APIENTRY*)(GLbitfield);
using ViewportFunction = void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei);
using GenTexturesFunction = void(APIENTRY*)(GLsizei, GLuint*);
using BindTextureFunction = void(APIENTRY*)(GLenum, GLuint);
using TexImage2DFunction = void(APIENTRY*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                                           const void*);
using TexParameteriFunction = void(APIENTRY*)(GLenum, GLenum, GLint);
using DrawArraysFunction = void(APIENTRY*)(GLenum, GLint, GLsizei);

// The driver's entry points the quad needs, as SDL hands them out.
struct Gl {
    ClearColorFunction ClearColor = nullptr;
    ClearFunction Clear = nullptr;
    ViewportFunction Viewport = nullptr;
    PFNGLCREATESHADERPROC CreateShader = nullptr;
    PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
    PFNGLCOMPILESHADERPROC CompileShader = nullptr;
    PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
    PFNGLATTACHSHADERPROC AttachShader = nullptr;
    PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
    PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
    PFNGLUSEPROGRAMPROC UseProgram = nullptr;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
    PFNGLUNIFORM1IPROC Uniform1i = nullptr;
    PFNGLGENVERTEXARRAYSPROC GenVertexArrays = nullptr;
    PFNGLBINDVERTEXARRAYPROC BindVertexArray = nullptr;
    GenTexturesFunction GenTextures = nullptr;
    BindTextureFunction BindTexture = nullptr;
    TexImage2DFunction TexImage2D = nullptr;
    TexParameteriFunction TexParameteri = nullptr;
    DrawArraysFunction DrawArrays = nullptr;

    template <typename F>
    static bool load(F& slot, const char* name) {
        slot = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
        return slot != nullptr;
    }
    bool load_clear() { return load(ClearColor, "glClearColor") && load(Clear, "glClear"); }
    bool load_quad() {
        return load(Viewport, "glViewport") && load(CreateShader, "glCreateShader") &&
               load(ShaderSource, "glShaderSource") && load(CompileShader, "glCompileShader") &&
               load(CreateProgram, "glCreateProgram") && load(AttachShader, "glAttachShader") &&
               load(LinkProgram, "glLinkProgram") && load(GetProgramiv, "glGetProgramiv") &&
               load(UseProgram, "glUseProgram") && load(GetUniformLocation, "glGetUniformLocation") &&
               load(Uniform1i, "glUniform1i") && load(GenVertexArrays, "glGenVertexArrays") &&
               load(BindVertexArray, "glBindVertexArray") && load(GenTextures, "glGenTextures") &&
               load(BindTexture, "glBindTexture") && load(TexImage2D, "glTexImage2D") &&
               load(TexParameteri, "glTexParameteri") && load(DrawArrays, "glDrawArrays");
    }
};

constexpr const char* quad_vertex = R"(#version 330 core
out vec2 v_uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));
    v_uv = corner * 0.5;
    gl_Position = vec4(corner - 1.0, 0.0, 1.0);
}
)";

constexpr const char* quad_fragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 frag_color;
void main() {
    frag_color = texture(u_texture, v_uv);
}
)";

int fail(const char* what) {
    std::fprintf(stderr, "doubleroll-bare-window: %s: %s\n", what, SDL_GetError());
    SDL_Quit();
    return 1;
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (argument == "--window" && value &&
            std::sscanf(value, "%dx%d", &options.width, &options.height) == 2 && options.width > 0 &&
            options.height > 0) {
            ++i;
        } else if (argument == "--frames" && value && (options.frames = std::atoi(value)) > 0) {
            ++i;
        } else if (argument == "--frame-times" && value) {
            options.frame_times = value;
            ++i;
        } else {
            std::fprintf(stderr,
                         "usage: doubleroll-bare-window [--window WxH] [--frames N] [--frame-times FILE]\n");
            return false;
        }
    }
    return true;
}

// The quad's program and its texture, bound; answers false when the driver refused them.
bool prepare_quad(const Gl& gl) {
    const auto shader = [&](GLenum kind, const char* source) {
        const GLuint id = gl.CreateShader(kind);
        gl.ShaderSource(id, 1, &source, nullptr);
        gl.CompileShader(id);
        return id;
    };
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, shader(GL_VERTEX_SHADER, quad_vertex));
    gl.AttachShader(program, shader(GL_FRAGMENT_SHADER, quad_fragment));
    gl.LinkProgram(program);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
        return false;
    gl.UseProgram(program);
    gl.Uniform1i(gl.GetUniformLocation(program, "u_texture"), 0);
    GLuint vertices = 0;
    gl.GenVertexArrays(1, &vertices);
    gl.BindVertexArray(vertices);
    // A checkered picture, stretched over the window with linear filtering.
    constexpr int side = 256;
    std::vector<unsigned char> pixels(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            unsigned char* p = &pixels[(static_cast<size_t>(y) * side + x) * 4];
            const bool light = ((x / 16) + (y / 16)) % 2 == 0;
            p[0] = light ? 220 : 40;
            p[1] = static_cast<unsigned char>(x);
            p[2] = static_cast<unsigned char>(y);
            p[3] = 255;
        }
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}

double milliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// N frames of the quad, each one's wall and CPU time written as the game's --frame-times writes them.
int draw_quads(const Gl& gl, SDL_Window* window, const Options& options) {
    if (!prepare_quad(gl)) {
        std::fprintf(stderr, "doubleroll-bare-window: the driver refused the quad's program\n");
        return 1;
    }
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    std::vector<double> wall(static_cast<size_t>(options.frames));
    std::vector<double> cpu(static_cast<size_t>(options.frames));
    double wall_mark = milliseconds(CLOCK_MONOTONIC);
    double cpu_mark = milliseconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < options.frames; ++i) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {}
        gl.Viewport(0, 0, width, height);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
        SDL_GL_SwapWindow(window);
        const double wall_now = milliseconds(CLOCK_MONOTONIC);
        const double cpu_now = milliseconds(CLOCK_PROCESS_CPUTIME_ID);
        wall[static_cast<size_t>(i)] = wall_now - wall_mark;
        cpu[static_cast<size_t>(i)] = cpu_now - cpu_mark;
        wall_mark = wall_now;
        cpu_mark = cpu_now;
    }
    if (!options.frame_times)
        return 0;
    std::FILE* out = std::fopen(options.frame_times, "w");
    if (!out) {
        std::fprintf(stderr, "doubleroll-bare-window: cannot write %s\n", options.frame_times);
        return 1;
    }
    std::fprintf(out, "# frame wall_ms cpu_ms\n");
    for (size_t i = 0; i < wall.size(); ++i)
        std::fprintf(out, "%zu %.3f %.3f\n", i + 1, wall[i], cpu[i]);
    return std::fclose(out) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options))
        return 2;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail("cannot start SDL's video");
    // The same framebuffer the game asks for: the game draws into a target of its own that holds
    // the depth and stencil, so its window has neither.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* window = SDL_CreateWindow(
        "doubleroll-bare-window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
        options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window)
        return fail("cannot open a window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        return fail("cannot make an OpenGL 3.3 core context");
    }
    Gl gl;
    int code = 0;
    if (!gl.load_clear() || (options.frames > 0 && !gl.load_quad())) {
        std::fprintf(stderr, "doubleroll-bare-window: the OpenGL driver lacks what the frame needs\n");
        code = 1;
    } else if (options.frames > 0) {
        code = draw_quads(gl, window, options);
    } else {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {}
        gl.ClearColor(0.1f, 0.1f, 0.12f, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}
