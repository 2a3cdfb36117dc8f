// MeshCollider: queries against the mesh's bounding box.
#include "engine/physics/mesh_collider.h"

#include "engine/physics/box_collider.h"

namespace engine {

OrientedBox MeshCollider::world_box() const {
    return oriented_box_on(transform(), bounds_center, bounds_size);
}

std::optional<ShapeHit> MeshCollider::sweep(Vector3 origin, Vector3 direction, float radius,
                                            float max_distance) const {
    return sweep_against_box(origin, direction, radius, max_distance, world_box());
}

float MeshCollider::signed_distance(Vector3 point) const {
    return signed_distance_to_box(point, world_box());
}

void MeshCollider::hull_points(std::vector<Vector3>& out) const {
    append_corners(world_box(), out);
}

} // namespace engine
