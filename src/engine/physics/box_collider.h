// BoxCollider: a box, turned and scaled with its object.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class Transform;

class BoxCollider : public Collider {
public:
    Vector3 center{};               // in the object's local space
    Vector3 size{1.0f, 1.0f, 1.0f}; // in the object's local space; scaled with the object

    OrientedBox world_box() const;

    std::optional<ShapeHit> sweep(Vector3 origin, Vector3 direction, float radius,
                                  float max_distance) const override;
    float signed_distance(Vector3 point) const override;
    void hull_points(std::vector<Vector3>& out) const override;
};

// The world box of a local box given by its centre and size on `transform`.
OrientedBox oriented_box_on(const Transform& transform, Vector3 center, Vector3 size);

} // namespace engine
