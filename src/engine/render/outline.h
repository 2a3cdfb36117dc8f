// Outline: a coloured rim the frontend draws around the meshes of an object and its children.
#pragma once

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace engine {

// Drawn while the component is enabled on an active object and the colour has some alpha, so a
// transparent black colour (the look of "no outline") draws nothing.
class Outline : public Component {
public:
    Color color() const { return color_; }
    void set_color(Color color) { color_ = color; }
    // Screen pixels at the reference height of 1920; the frontend scales it with the screen.
    float width() const { return width_; }
    void set_width(float pixels) { width_ = pixels < 0.0f ? 0.0f : pixels; }

    bool drawn() const { return active_and_enabled() && color_.a > 0.0f && width_ > 0.0f; }

private:
    Color color_ = Color::black();
    float width_ = 6.0f;
};

} // namespace engine
