// Ray: a half-line in world space, as built from a screen point and cast into the scene.
#pragma once

#include "engine/math/vector.h"

namespace engine {

struct Ray {
    Vector3 origin{};
    // Unit length when built by the engine; a zero direction is a degenerate ray that hits nothing.
    Vector3 direction{0, 0, 1};

    constexpr Vector3 point_at(float distance) const { return origin + direction * distance; }
};

} // namespace engine
