// Canvas: the root of a UI tree, laid out at a reference resolution and scaled to the screen.
#pragma once

#include "engine/math/vector.h"
#include "engine/render/screen.h"
#include "engine/scene/component.h"

namespace engine {

class SceneObject;

// UI below a canvas is laid out in canvas units: the reference resolution is what the layout was
// designed for, and one canvas unit is `scale_factor()` pixels on the actual screen. The scale
// matches the screen's width (match 0), its height (match 1), or blends the two in between on a
// logarithmic scale, so a match of 0.5 on a screen twice as tall only grows the UI by a factor of
// the square root of 2. Or, matching the smaller side, it scales the reference's smaller side to the
// screen's smaller side, so the same layout fits a phone held either way and a tablet; the match
// is then not used. A canvas always covers the whole screen. Canvases draw in order of their
// sort order (ties in creation order); a canvas nested in another's tree is a canvas of its own.
//
// Every setting that changes the canvas's scale or order moves the scene's UI revision on, so the
// cached layout follows (the screen's size is part of the layout key itself).
class Canvas : public Component {
public:
    Canvas() { set_shapes_ui(); }

    Vector2 reference_resolution() const { return reference_resolution_; }
    // Non-positive sizes are refused (the old resolution stays).
    void set_reference_resolution(Vector2 resolution);
    float match_width_or_height() const { return match_; }
    // Kept within [0, 1].
    void set_match_width_or_height(float match);
    bool matches_smaller_side() const { return match_smaller_side_; }
    void set_match_smaller_side(bool on) { match_smaller_side_ = on; }
    int sort_order() const { return sort_order_; }
    void set_sort_order(int order);

    // Pixels per canvas unit on the world's screen (or on `screen`).
    float scale_factor() const;
    float scale_factor(const Screen& screen) const;
    // The canvas's extent in canvas units.
    Vector2 size() const;

private:
    Vector2 reference_resolution_{1080.0f, 1920.0f};
    float match_ = 0.0f;
    bool match_smaller_side_ = false;
    int sort_order_ = 0;
};

// The nearest enabled canvas on `object` or above it, or nullptr.
Canvas* canvas_of(const SceneObject& object);

} // namespace engine
