// BoxCollider: the oriented box and its queries.
#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/scene/transform.h"

namespace engine {

OrientedBox oriented_box_on(const Transform& transform, Vector3 center, Vector3 size) {
    const Vector3 s = Vector3::scale(transform.world_scale(), size) * 0.5f;
    return {transform.transform_point(center),
            transform.rotation(),
            {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}};
}

OrientedBox BoxCollider::world_box() const {
    return oriented_box_on(transform(), center, size);
}

std::optional<ShapeHit> BoxCollider::sweep(Vector3 origin, Vector3 direction, float radius,
                                           float max_distance) const {
    return sweep_against_box(origin, direction, radius, max_distance, world_box());
}

float BoxCollider::signed_distance(Vector3 point) const {
    return signed_distance_to_box(point, world_box());
}

void BoxCollider::hull_points(std::vector<Vector3>& out) const {
    append_corners(world_box(), out);
}

} // namespace engine
