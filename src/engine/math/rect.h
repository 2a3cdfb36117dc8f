// Rect: an axis-aligned rectangle in the plane (screen pixels, bottom-left origin, in the UI).
#pragma once

#include "engine/math/vector.h"

namespace engine {

struct Rect {
    float x = 0.0f; // left edge
    float y = 0.0f; // bottom edge
    float width = 0.0f;
    float height = 0.0f;

    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 size() const { return {width, height}; }
    // Edges count as inside, so a press on the border line of a button still reaches it.
    constexpr bool contains(Vector2 p) const {
        return width >= 0.0f && height >= 0.0f && p.x >= x && p.x <= x + width && p.y >= y &&
               p.y <= y + height;
    }
    // The rectangle spanning two corners given in any order.
    static constexpr Rect from_corners(Vector2 a, Vector2 b) {
        const float x0 = a.x < b.x ? a.x : b.x;
        const float y0 = a.y < b.y ? a.y : b.y;
        const float x1 = a.x < b.x ? b.x : a.x;
        const float y1 = a.y < b.y ? b.y : a.y;
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine
