// What every check that draws in a real GL window of its own shares: SDL's video, a small window,
// and the exit codes the X tests read (0 a pass, 1 a failure said on stderr, 77 a skip).
#pragma once

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/desktop/GameWindow.h"

// Runs `check(window)` in a 160x120 window titled `title`; an exception is a failure with its text.
template <typename Check>
int run_window_check(const char* title, Check check) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "FAIL: SDL's video does not start: %s\n", SDL_GetError());
        return 1;
    }
    int code = 1;
    try {
        std::string error;
        if (const std::unique_ptr<desktop::GameWindow> window =
                desktop::GameWindow::open({title, 160, 120, false}, error))
            code = check(*window);
        else
            std::fprintf(stderr, "FAIL: no window: %s\n", error.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "FAIL: %s\n", e.what());
    }
    SDL_Quit();
    return code;
}
