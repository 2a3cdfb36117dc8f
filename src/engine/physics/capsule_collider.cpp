// CapsuleCollider: the world segment and radius, and its queries.
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/transform.h"

namespace engine {
namespace {

// Works out a capsule's world segment and radius from its local settings and its transform. The
// sizes are scaled, the chosen axis is rotated, and the two ends lie half the straight part either
// side of the transformed centre. world_shape() packs the ends and the radius together.
float along(Vector3 v, CapsuleAxis a) {
    return a == CapsuleAxis::x ? v.x : (a == CapsuleAxis::y ? v.y : v.z);
}

Vector3 unit(CapsuleAxis a) {
    return a == CapsuleAxis::x ? Vector3::right()
                               : (a == CapsuleAxis::y ? Vector3::up() : Vector3::forward());
}

} // namespace

float CapsuleCollider::world_radius() const {
    const Vector3 s = transform().world_scale();
    // The cross-section stays round under uneven scale by taking the larger factor: along y, a
    // scale of (2, 5, -3) turns radius 0.5 into 1.5.
    const float across = axis == CapsuleAxis::x   ? std::max(std::fabs(s.y), std::fabs(s.z))
                         : axis == CapsuleAxis::y ? std::max(std::fabs(s.x), std::fabs(s.z))
                                                  : std::max(std::fabs(s.x), std::fabs(s.y));
    return std::fabs(radius) * across;
}

float CapsuleCollider::world_half_segment() const {
    // The height includes both round ends, so height 2 with radius 0.5 at unit scale leaves a half
    // segment of 0.5.
    const float world_height = std::fabs(height * along(transform().world_scale(), axis));
    // A height shorter than the diameter leaves a sphere.
    return std::max(world_height * 0.5f - world_radius(), 0.0f);
}

Vector3 CapsuleCollider::world_axis() const {
    return transform().rotation() * unit(axis);
}

Vector3 CapsuleCollider::world_end_a() const {
    return transform().transform_point(center) - world_axis() * world_half_segment();
}

Vector3 CapsuleCollider::world_end_b() const {
    return transform().transform_point(center) + world_axis() * world_half_segment();
}

WorldShape CapsuleCollider::world_shape() const {
    return WorldShape::capsule(world_end_a(), world_end_b(), world_radius());
}

} // namespace engine
