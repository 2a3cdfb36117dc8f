// UIImage: a tinted procedural sprite filling its element's rectangle.
#pragma once

#include <string>
#include <utility>

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace engine {

class UIImage : public Component {
public:
    UIImage() { set_shapes_ui(); }

    Color color() const { return color_; }
    void set_color(Color color) { color_ = color; }
    // A sprite the frontend draws by name ("rounded_rect", "circle", and the
    // program's own); empty fills the rectangle with the colour. An unknown name draws as a plain rectangle.
    const std::string& sprite() const { return sprite_; }
    void set_sprite(std::string name) { sprite_ = std::move(name); }
    // A raycast target catches presses over it, so it blocks buttons drawn below it, whatever its
    // colour: a clear image is an invisible press catcher.
    bool raycast_target() const { return raycast_target_; }
    void set_raycast_target(bool target) { raycast_target_ = target; }
    // The part drawn, from the left edge: 1 is the whole image (progress bars use less).
    float fill_amount() const { return fill_amount_; }
    void set_fill_amount(float amount) {
        fill_amount_ = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
    }

private:
    Color color_ = Color::white();
    std::string sprite_;
    bool raycast_target_ = true;
    float fill_amount_ = 1.0f;
};

} // namespace engine
