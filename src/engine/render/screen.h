// The screen the game is shown on, in pixels; frontends keep it in step with the window.
#pragma once

namespace engine {

struct Screen {
    int width = 1080;
    int height = 1920;
    // The screen's pixels per reference pixel (160 to the inch): what a length meant for a finger
    // (a swipe's travel) is scaled by, so it is the same on every screen. 1 where nobody knows.
    float density = 1.0f;

    float aspect() const {
        return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    }
};

} // namespace engine
