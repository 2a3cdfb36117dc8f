// RectTransform: a UI element's rectangle, anchored in its parent's rectangle.
#pragma once

#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_layout_key.h"

namespace engine {

class Canvas;

// Layout, in the parent's units (canvas units at the top):
// - the anchors pick a box inside the parent's rectangle (0,0 its bottom-left, 1,1 its top-right);
// - the element's size is that box's size plus `size_delta` (so with both anchors at one point the
//   size is just `size_delta`, and with stretched anchors `size_delta` grows or shrinks the box);
// - the pivot (0..1 over the element's own rectangle) sits at `anchored_position` from the point
//   of the anchor box that the pivot names.
// The parent is the nearest object above carrying a RectTransform or a Canvas; a canvas covers the
// whole screen. The transform's local scale (x, y) scales the element and its children about its
// pivot; rotation is not applied to UI.
//
// The anchored position is kept in the transform's local position (x, y), so anything that moves a
// transform locally (a tween, say) moves the element. A UI transform's world position is not a
// screen position: use `screen_position()` for that.
//
// An element's frame is kept until the UI's layout key changes (see UILayoutKey): every setting
// here, and the transform's local position and scale, move the scene's UI revision on.
class RectTransform : public Component {
public:
    RectTransform() { set_shapes_ui(); }

    Vector2 anchor_min() const { return anchor_min_; }
    Vector2 anchor_max() const { return anchor_max_; }
    void set_anchor_min(Vector2 anchor) { set_anchors(anchor, anchor_max_); }
    void set_anchor_max(Vector2 anchor) { set_anchors(anchor_min_, anchor); }
    void set_anchors(Vector2 min, Vector2 max);
    // Both anchors at one point of the parent.
    void set_anchor(Vector2 point) { set_anchors(point, point); }
    Vector2 pivot() const { return pivot_; }
    void set_pivot(Vector2 pivot);

    Vector2 anchored_position() const;
    void set_anchored_position(Vector2 position);
    Vector2 size_delta() const { return size_delta_; }
    void set_size_delta(Vector2 delta);

    // The element's size in its parent's units, anchors included.
    Vector2 size() const;
    // Makes the size `size` by changing size_delta; the anchors stay.
    void set_size(Vector2 size);
    // Edges as distances from the anchor box's corners: bottom-left and top-right.
    Vector2 offset_min() const;
    Vector2 offset_max() const;
    void set_offsets(Vector2 offset_min, Vector2 offset_max);
    // Fills the parent: anchors at the corners, no offsets.
    void stretch_to_parent();

    // The element's rectangle in screen pixels, origin at the bottom-left.
    Rect screen_rect() const;
    // The pivot's place on the screen, in pixels.
    Vector2 screen_position() const;
    // Moves the element (its anchored position) so the pivot lands on `pixels`.
    void set_screen_position(Vector2 pixels);
    // Pixels per own unit on each axis: the canvas scale times the local scales up to the canvas.
    Vector2 screen_scale() const;

    // The canvas this element is laid out on, or nullptr when it is not under one.
    Canvas* canvas() const;

    // Where an element's own space lies on the screen: its pivot in pixels, pixels per unit, and
    // its rectangle relative to the pivot in its own units.
    struct Frame {
        Vector2 origin{};
        Vector2 scale{1, 1};
        Rect local{};
    };
    Frame frame() const;

private:
    Frame compute_frame() const;
    Frame parent_frame() const;
    Vector2 size_in(const Rect& parent_local) const;
    Vector2 anchor_reference(const Rect& parent_local) const;

    Vector2 anchor_min_{0.5f, 0.5f};
    Vector2 anchor_max_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 size_delta_{100.0f, 100.0f};
    mutable UILayoutKey frame_key_{};
    mutable Frame frame_{};
};

} // namespace engine
