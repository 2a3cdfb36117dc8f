// TextLabel: text placed in the 3D world, drawn at its object's pose or turned to the camera.
#pragma once

#include <string>
#include <utility>

#include "engine/math/color.h"
#include "engine/render/text_alignment.h"
#include "engine/scene/component.h"

namespace engine {

// The text lies in the object's x-y plane, reading along +x with +y up, centred on the origin
// according to the alignment; a label facing the camera turns that plane to the main camera.
class TextLabel : public Component {
public:
    const std::string& text() const { return text_; }
    void set_text(std::string text) { text_ = std::move(text); }
    Color color() const { return color_; }
    void set_color(Color color) { color_ = color; }
    // Height of one line in world units, before the object's scale.
    float size() const { return size_; }
    void set_size(float world_units) { size_ = world_units < 0.0f ? 0.0f : world_units; }
    TextAlignment alignment() const { return alignment_; }
    void set_alignment(TextAlignment alignment) { alignment_ = alignment; }
    bool bold() const { return bold_; }
    void set_bold(bool bold) { bold_ = bold; }
    bool faces_camera() const { return faces_camera_; }
    void set_faces_camera(bool faces) { faces_camera_ = faces; }

    bool drawn() const { return active_and_enabled() && !text_.empty() && color_.a > 0.0f; }

private:
    std::string text_;
    Color color_ = Color::white();
    float size_ = 0.5f;
    TextAlignment alignment_{};
    bool bold_ = true;
    bool faces_camera_ = false;
};

} // namespace engine
