// SphereCollider: the world sphere and its queries.
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/transform.h"

namespace engine {

Vector3 SphereCollider::world_center() const {
    return transform().transform_point(center);
}

float SphereCollider::world_radius() const {
    const Vector3 s = transform().world_scale();
    return std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

std::optional<ShapeHit> SphereCollider::sweep(Vector3 origin, Vector3 direction, float sweep_radius,
                                              float max_distance) const {
    return sweep_against_sphere(origin, direction, sweep_radius, max_distance, world_center(),
                                world_radius());
}

float SphereCollider::signed_distance(Vector3 point) const {
    return signed_distance_to_sphere(point, world_center(), world_radius());
}

void SphereCollider::hull_points(std::vector<Vector3>& out) const {
    const Vector3 c = world_center();
    const float r = world_radius();
    for (const Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
        out.push_back(c - axis * r);
        out.push_back(c + axis * r);
    }
}

} // namespace engine
