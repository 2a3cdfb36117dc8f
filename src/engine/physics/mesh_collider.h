// MeshCollider: a mesh's collider, met as the box of the mesh's bounds.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

// Our debris and props are small and nearly box-shaped, so a mesh collider stands in with the
// mesh's bounding box, turned and scaled with its object.
class MeshCollider : public Collider {
public:
    Vector3 bounds_center{}; // the mesh's bounds, in the object's local space
    Vector3 bounds_size{1.0f, 1.0f, 1.0f};
    bool convex = false; // data only

    OrientedBox world_box() const;

    std::optional<ShapeHit> sweep(Vector3 origin, Vector3 direction, float radius,
                                  float max_distance) const override;
    float signed_distance(Vector3 point) const override;
    void hull_points(std::vector<Vector3>& out) const override;
};

} // namespace engine
