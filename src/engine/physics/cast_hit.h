// CastHit: what a ray or sphere cast met first.
#pragma once

#include "engine/math/vector.h"
#include "engine/scene/ref.h"

namespace engine {

class Collider;

struct CastHit {
    Vector3 point{};    // the contact point on the collider's surface, in world space
    Vector3 normal{};   // the collider's outward surface normal at that point (unit)
    float distance = 0; // how far the cast travelled along its direction before the contact
    Ref<Collider> collider;
};

} // namespace engine
