// Light: the directional light the frontend lights the scene with.
#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {

// Shines along its transform's forward axis, like sunlight: position does not matter.
class Light : public Component {
public:
    Color color() const { return color_; }
    void set_color(Color color) { color_ = color; }
    float intensity() const { return intensity_; }
    void set_intensity(float intensity) { intensity_ = intensity < 0.0f ? 0.0f : intensity; }
    // The light that reaches faces turned away from it, so shadowed sides are never black.
    Color ambient() const { return ambient_; }
    void set_ambient(Color color) { ambient_ = color; }
    // Unit vector the light travels along, in world space.
    Vector3 direction() const;

private:
    Color color_ = Color::white();
    float intensity_ = 1.0f;
    Color ambient_{0.4f, 0.4f, 0.45f, 1.0f};
};

// The first enabled light on an active object, or nullptr.
Light* main_light();

} // namespace engine
