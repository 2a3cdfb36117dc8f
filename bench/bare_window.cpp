// The least a desktop program of ours can do: open the game's window with the game's OpenGL 3.3
// core context, present one cleared frame and exit. bench/startup.sh times it beside the game, so
// the game's start-up is read against what SDL, the window system and the driver cost anyway.
#include <SDL.h>

#include <cstdio>

namespace {

// The game's default window, in points.
constexpr int window_width = 540;
constexpr int window_height = 960;

constexpr unsigned gl_color_buffer_bit = 0x00004000u;
using ClearColorFunction = void (*)(float, float, float, float);
using ClearFunction = void (*)(unsigned);

int fail(const char* what) {
    std::fprintf(stderr, "doubleroll-bare-window: %s: %s\n", what, SDL_GetError());
    SDL_Quit();
    return 1;
}

} // namespace

int main(int /*argc*/, char** /*argv*/) {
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
        "doubleroll-bare-window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_width, window_height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window)
        return fail("cannot open a window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        return fail("cannot make an OpenGL 3.3 core context");
    }
    // SDL hands out the driver's entry points as plain addresses; these two are all a cleared frame needs.
    const auto clear_color = reinterpret_cast<ClearColorFunction>(SDL_GL_GetProcAddress("glClearColor"));
    const auto clear = reinterpret_cast<ClearFunction>(SDL_GL_GetProcAddress("glClear"));
    int code = 0;
    if (clear_color && clear) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {}
        clear_color(0.1f, 0.1f, 0.12f, 1.0f);
        clear(gl_color_buffer_bit);
        SDL_GL_SwapWindow(window);
    } else {
        std::fprintf(stderr, "doubleroll-bare-window: the OpenGL driver lacks glClear\n");
        code = 1;
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}
