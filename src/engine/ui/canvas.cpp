// Canvas scaling.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Works out how many pixels one canvas unit takes, and finds the canvas an object belongs to. The
// setters refuse reference sides that are not positive and clamp the match, because scale_factor()
// divides by those sides and takes logarithms of the ratios.
void Canvas::set_reference_resolution(Vector2 resolution) {
    if (resolution.x > 0.0f && resolution.y > 0.0f) {
        reference_resolution_ = resolution;
        note_ui_change();
    }
}

void Canvas::set_match_width_or_height(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
    note_ui_change();
}

void Canvas::set_sort_order(int order) {
    sort_order_ = order;
    note_ui_change();
}

float Canvas::scale_factor() const {
    return scale_factor(current_screen());
}

float Canvas::scale_factor(const Screen& screen) const {
    // A screen without area gives 1, so size() still has a scale it can divide by.
    if (screen.width <= 0 || screen.height <= 0)
        return 1.0f;
    // A 1920 x 1080 screen with the default 1080 x 1920 reference gives 1080 / 1080 = 1, where
    // matching the width would give about 1.78.
    if (match_smaller_side_)
        return static_cast<float>(std::min(screen.width, screen.height)) /
               std::min(reference_resolution_.x, reference_resolution_.y);
    const float by_width = static_cast<float>(screen.width) / reference_resolution_.x;
    const float by_height = static_cast<float>(screen.height) / reference_resolution_.y;
    return std::exp(std::log(by_width) + (std::log(by_height) - std::log(by_width)) * match_);
}

Vector2 Canvas::size() const {
    const Screen screen = current_screen();
    const float k = scale_factor(screen);
    return {static_cast<float>(screen.width) / k, static_cast<float>(screen.height) / k};
}

Canvas* canvas_of(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (Canvas* c : o->find_components<Canvas>())
            if (c->enabled())
                return c;
    return nullptr;
}

} // namespace engine
