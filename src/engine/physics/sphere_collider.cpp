// SphereCollider: the world sphere and its queries.
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/transform.h"

namespace engine {

// Places the ball in the world from the object's transform, worked out afresh on every call, and
// packs it as one WorldShape.
Vector3 SphereCollider::world_center() const {
    return transform().transform_point(center);
}

float SphereCollider::world_radius() const {
    const Vector3 s = transform().world_scale();
    // Absolute values keep a mirrored object's radius positive: radius 0.5 under scale (1, -3, 2)
    // gives 1.5.
    return std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

WorldShape SphereCollider::world_shape() const {
    return WorldShape::sphere(world_center(), world_radius());
}

} // namespace engine
