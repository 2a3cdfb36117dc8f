// RectTransform layout through the parents up to the canvas.
#include "engine/ui/rect_transform.h"

#include <bit>
#include <cstdint>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

// Turns anchors, pivot, size delta and local transform into pixels. A Frame holds the pivot's
// place on the screen, the pixels per local unit, and the element's rect in local units measured
// from that pivot. Each element builds its frame from the nearest canvas or RectTransform above
// it, whose own frame may come from its cache. The setters for anchors, pivot and size delta
// report a UI change only when the bits differ.
Vector2 mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

// Bitwise, so a move from 0 to -0 still counts as a change of layout.
bool same_bits(Vector2 a, Vector2 b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y);
}

// A parent scaled to 0 on an axis puts all its content on one pixel there, so there is no way
// back; 0 stands in for the quotient.
float safe_div(float a, float b) {
    return b != 0.0f ? a / b : 0.0f;
}

// The frame of the whole screen, with its origin in the middle. A 1080 x 1920 screen at 2 pixels
// per unit has its origin at {540, 960} and the local rect {-270, -480, 540, 960}.
RectTransform::Frame screen_frame(float pixels_per_unit) {
    const Screen screen = current_screen();
    const float k = pixels_per_unit > 0.0f ? pixels_per_unit : 1.0f;
    const float w = static_cast<float>(screen.width) / k;
    const float h = static_cast<float>(screen.height) / k;
    return {{static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f},
            {k, k},
            {-w * 0.5f, -h * 0.5f, w, h}};
}

Canvas* enabled_canvas_on(const SceneObject& object) {
    for (Canvas* c : object.find_components<Canvas>())
        if (c->enabled())
            return c;
    return nullptr;
}

RectTransform* rect_on(const SceneObject& object) {
    return object.find_component<RectTransform>();
}

} // namespace

void RectTransform::set_anchors(Vector2 min, Vector2 max) {
    if (same_bits(min, anchor_min_) && same_bits(max, anchor_max_))
        return;
    anchor_min_ = min;
    anchor_max_ = max;
    note_ui_change();
}

void RectTransform::set_pivot(Vector2 pivot) {
    if (same_bits(pivot, pivot_))
        return;
    pivot_ = pivot;
    note_ui_change();
}

void RectTransform::set_size_delta(Vector2 delta) {
    if (same_bits(delta, size_delta_))
        return;
    size_delta_ = delta;
    note_ui_change();
}

Vector2 RectTransform::anchored_position() const {
    const Vector3 p = transform().local_position();
    return {p.x, p.y};
}

void RectTransform::set_anchored_position(Vector2 position) {
    const Vector3 p = transform().local_position();
    // z is carried over, since the anchored position covers x and y alone.
    transform().set_local_position({position.x, position.y, p.z});
}

Vector2 RectTransform::size_in(const Rect& parent_local) const {
    const Vector2 box = mul(anchor_max_ - anchor_min_, parent_local.size());
    return box + size_delta_;
}

// The point of the parent's rect that the anchored position is measured from. On an axis from -270
// to 270, anchors 0 and 1 with pivot 0.5 give 0. Where both anchors are equal, the pivot has no
// effect on it.
Vector2 RectTransform::anchor_reference(const Rect& parent_local) const {
    const Vector2 lo = parent_local.min() + mul(anchor_min_, parent_local.size());
    const Vector2 hi = parent_local.min() + mul(anchor_max_, parent_local.size());
    return lo + mul(hi - lo, pivot_);
}

// On each ancestor an enabled canvas wins over a RectTransform. Ancestors with neither are passed
// over, so their position and scale do not enter the layout. With nothing found, one unit is one
// pixel.
RectTransform::Frame RectTransform::parent_frame() const {
    for (const SceneObject* o = object().parent(); o; o = o->parent()) {
        if (const Canvas* c = enabled_canvas_on(*o))
            return screen_frame(c->scale_factor());
        if (const RectTransform* r = rect_on(*o))
            return r->frame();
    }
    return screen_frame(1.0f);
}

RectTransform::Frame RectTransform::frame() const {
    const UILayoutKey key = ui_layout_key(scene());
    // The stored frame holds only while the layout key is unchanged. Computing a new one asks the
    // parent for its frame() in turn, so outdated frames are refilled from the top down.
    if (!(key == frame_key_)) {
        frame_ = compute_frame();
        frame_key_ = key;
    }
    return frame_;
}

RectTransform::Frame RectTransform::compute_frame() const {
    // The element that carries the canvas is the canvas: the whole screen.
    if (const Canvas* c = enabled_canvas_on(object()))
        return screen_frame(c->scale_factor());
    const Frame parent = parent_frame();
    const Vector2 size = size_in(parent.local);
    const Vector2 pivot_in_parent = anchor_reference(parent.local) + anchored_position();
    const Vector3 s = transform().local_scale();
    Frame f;
    // The pivot is placed with the parent's scale alone; the element's own scale acts outward from
    // the pivot, on its rect and its children.
    f.origin = parent.origin + mul(pivot_in_parent, parent.scale);
    f.scale = mul(parent.scale, {s.x, s.y});
    // A size of {200, 100} with pivot {0.5, 0} gives a rect from -100 to 100 across and 0 to 100
    // along y.
    f.local = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    return f;
}

Vector2 RectTransform::size() const {
    if (enabled_canvas_on(object()))
        return frame().local.size();
    return size_in(parent_frame().local);
}

void RectTransform::set_size(Vector2 size) {
    if (enabled_canvas_on(object()))
        return;
    // The reverse of size_in(): in a parent 540 wide, anchors 0 and 0.5 already supply 270, so a
    // width of 300 needs a delta of 30.
    set_size_delta(size - mul(anchor_max_ - anchor_min_, parent_frame().local.size()));
}

Vector2 RectTransform::offset_min() const {
    return anchored_position() - mul(size_delta_, pivot_);
}

Vector2 RectTransform::offset_max() const {
    return anchored_position() + mul(size_delta_, Vector2{1.0f, 1.0f} - pivot_);
}

void RectTransform::set_offsets(Vector2 min, Vector2 max) {
    // The size delta goes first because the next line reads it. Offsets of 10 and -10 give a delta
    // of -20, and with pivot 0.5 a position of 10 - 10 = 0.
    set_size_delta(max - min);
    set_anchored_position(min + mul(size_delta_, pivot_));
}

void RectTransform::stretch_to_parent() {
    set_anchors({0, 0}, {1, 1});
    set_offsets({0, 0}, {0, 0});
}

Rect RectTransform::screen_rect() const {
    const Frame f = frame();
    return Rect::from_corners(f.origin + mul(f.local.min(), f.scale), f.origin + mul(f.local.max(), f.scale));
}

Vector2 RectTransform::screen_position() const {
    return frame().origin;
}

void RectTransform::set_screen_position(Vector2 pixels) {
    if (enabled_canvas_on(object()))
        return;
    const Frame parent = parent_frame();
    const Vector2 in_parent{safe_div(pixels.x - parent.origin.x, parent.scale.x),
                            safe_div(pixels.y - parent.origin.y, parent.scale.y)};
    // Solves the origin step of compute_frame() for the anchored position: pixels back to parent
    // units, then less the anchor reference.
    set_anchored_position(in_parent - anchor_reference(parent.local));
}

Vector2 RectTransform::screen_scale() const {
    return frame().scale;
}

Canvas* RectTransform::canvas() const {
    return canvas_of(object());
}

} // namespace engine
