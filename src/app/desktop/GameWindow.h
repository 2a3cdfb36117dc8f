// GameWindow: the SDL window and its OpenGL context.
#pragma once

#include <memory>
#include <string>

#include "app/render_gl/ShaderProgram.h"

struct SDL_Window;

namespace desktop {

struct WindowSettings {
    std::string title = "doubleroll";
    int width = 540;
    int height = 960;
    bool fullscreen = false;
};

class GameWindow {
public:
    // Opens the window with an OpenGL 3.3 core context, or OpenGL ES 3.0 where that is all the
    // driver has. Answers nullptr with the reason in `error`. SDL's video must be initialised.
    static std::unique_ptr<GameWindow> open(const WindowSettings& settings, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* sdl() const { return window_; }
    render_gl::GlFlavour flavour() const { return flavour_; }
    // The window in points (what mouse coordinates are in) and its drawable in pixels.
    void window_size(int& width, int& height) const;
    void pixel_size(int& width, int& height) const;
    bool vsync() const { return vsync_; }
    // "OpenGL 4.5 (Core Profile) Mesa 22.3.6 on llvmpipe", for the start-up line.
    std::string describe() const;
    void swap();

private:
    GameWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    render_gl::GlFlavour flavour_ = render_gl::GlFlavour::core33;
    bool vsync_ = false;
};

} // namespace desktop
