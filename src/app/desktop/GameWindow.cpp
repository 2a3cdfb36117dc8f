// Opening the window and choosing the GL context.
#include "app/desktop/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/render_gl/GlApi.h"

namespace desktop {
namespace {

void request(render_gl::GlFlavour flavour) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames are drawn into a target of their own (FrameTarget) that holds the depth and stencil,
    // so the window needs neither: a window-sized buffer less.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    if (flavour == render_gl::GlFlavour::core33) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
}

// A portrait window taller than the screen is shrunk, keeping its shape, to fit what the desktop
// leaves free; a person can still resize it afterwards. A window that fits keeps its size exactly.
void fit_to_display(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return;
    const float shrink = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(width),
                                   static_cast<float>(usable.h) / static_cast<float>(height)});
    if (shrink >= 1.0f)
        return;
    width = std::max(1, static_cast<int>(static_cast<float>(width) * shrink));
    height = std::max(1, static_cast<int>(static_cast<float>(height) * shrink));
}

} // namespace

std::unique_ptr<GameWindow> GameWindow::open(const WindowSettings& settings, std::string& error) {
    std::unique_ptr<GameWindow> window(new GameWindow());
    int width = settings.width;
    int height = settings.height;
    if (!settings.fullscreen)
        fit_to_display(width, height);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    std::string reasons;
    for (const render_gl::GlFlavour flavour : {render_gl::GlFlavour::core33, render_gl::GlFlavour::es30}) {
        request(flavour);
        window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!window->window_) {
            reasons += std::string(reasons.empty() ? "" : "; ") + SDL_GetError();
            continue;
        }
        window->context_ = SDL_GL_CreateContext(window->window_);
        if (!window->context_) {
            reasons += std::string(reasons.empty() ? "" : "; ") +
                       (flavour == render_gl::GlFlavour::core33 ? "OpenGL 3.3: " : "OpenGL ES 3.0: ") +
                       SDL_GetError();
            SDL_DestroyWindow(window->window_);
            window->window_ = nullptr;
            continue;
        }
        window->flavour_ = flavour;
        break;
    }
    if (!window->context_) {
        error = "cannot open a window with OpenGL 3.3 or OpenGL ES 3.0 (" + reasons + ")";
        return nullptr;
    }
    if (const std::string missing = render_gl::load_gl_functions(&SDL_GL_GetProcAddress); !missing.empty()) {
        error = "the OpenGL driver lacks " + missing;
        return nullptr;
    }
    // Vsync at the game's 60 frames a second: every second refresh of a 120 Hz screen, every one of
    // a 60 Hz screen. Where no whole number of refreshes makes 60 (144 Hz), one refresh a frame and
    // the frame loop's own pacing. Adaptive vsync where offered, so a late frame tears rather than
    // waits a whole refresh.
    int interval = 1;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window->window_), &mode) == 0 &&
        mode.refresh_rate > 0) {
        const int whole = std::max(1, static_cast<int>(std::lround(mode.refresh_rate / 60.0)));
        if (std::abs(mode.refresh_rate / static_cast<double>(whole) - 60.0) < 6.0)
            interval = whole;
    }
    window->vsync_ = SDL_GL_SetSwapInterval(-interval) == 0 || SDL_GL_SetSwapInterval(interval) == 0;
    return window;
}

GameWindow::~GameWindow() {
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
}

void GameWindow::window_size(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

void GameWindow::pixel_size(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

std::string GameWindow::describe() const {
    const auto text = [](GLenum name) {
        const GLubyte* s = render_gl::glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return (flavour_ == render_gl::GlFlavour::es30 ? "" : "OpenGL ") + text(GL_VERSION) + " on " +
           text(GL_RENDERER);
}

void GameWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

} // namespace desktop
