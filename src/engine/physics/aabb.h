// Aabb: an axis-aligned box in world space, as the bounds of colliders and bodies.
#pragma once

#include <algorithm>

#include "engine/math/vector.h"

namespace engine {

struct Aabb {
    Vector3 min{};
    Vector3 max{};

    constexpr bool operator==(const Aabb&) const = default;

    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    Vector3 extents() const { return (max - min) * 0.5f; }

    // The point of the box (surface or inside) nearest to `p`.
    Vector3 closest_point(Vector3 p) const {
        return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y), std::clamp(p.z, min.z, max.z)};
    }
    bool contains(Vector3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    // Grown to take in `p`.
    void include(Vector3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    static Aabb around(Vector3 p) { return {p, p}; }
};

} // namespace engine
