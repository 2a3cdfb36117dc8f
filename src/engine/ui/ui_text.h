// UIText: text drawn in its element's rectangle.
#pragma once

#include <string>
#include <utility>

#include "engine/math/color.h"
#include "engine/render/text_alignment.h"
#include "engine/scene/component.h"

namespace engine {

// Lines break only at '\n'; text wider than the rectangle runs past its edges rather than vanish.
class UIText : public Component {
public:
    UIText() { set_shapes_ui(); }

    const std::string& text() const { return text_; }
    void set_text(std::string text) { text_ = std::move(text); }
    // Line height in canvas units.
    float font_size() const { return font_size_; }
    void set_font_size(float size) { font_size_ = size < 0.0f ? 0.0f : size; }
    Color color() const { return color_; }
    void set_color(Color color) { color_ = color; }
    TextAlignment alignment() const { return alignment_; }
    void set_alignment(TextAlignment alignment) { alignment_ = alignment; }
    bool bold() const { return bold_; }
    void set_bold(bool bold) { bold_ = bold; }
    // Off by default, so a caption on a button never keeps the press from the button below.
    bool raycast_target() const { return raycast_target_; }
    void set_raycast_target(bool target) { raycast_target_ = target; }

private:
    std::string text_;
    float font_size_ = 64.0f;
    Color color_ = Color::white();
    TextAlignment alignment_{};
    bool bold_ = false;
    bool raycast_target_ = false;
};

} // namespace engine
