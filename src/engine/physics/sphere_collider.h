// SphereCollider: a ball, scaled with its object's largest scale.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    ShapeSetting<Vector3> center{*this, {}}; // in the object's local space
    ShapeSetting<float> radius{*this, 0.5f}; // in the object's local units; scaled by its largest world scale

    Vector3 world_center() const;
    float world_radius() const;
    WorldShape world_shape() const override;
};

} // namespace engine
