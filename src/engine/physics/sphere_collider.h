// SphereCollider: a ball, scaled with its object's largest scale.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center{};    // in the object's local space
    float radius = 0.5f; // in the object's local units; scaled by its largest world scale

    Vector3 world_center() const;
    float world_radius() const;

    std::optional<ShapeHit> sweep(Vector3 origin, Vector3 direction, float radius,
                                  float max_distance) const override;
    float signed_distance(Vector3 point) const override;
    void hull_points(std::vector<Vector3>& out) const override;
};

} // namespace engine
