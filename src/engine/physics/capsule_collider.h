// CapsuleCollider: a rod with round ends along one of its object's axes.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

enum class CapsuleAxis { x = 0, y = 1, z = 2 };

class CapsuleCollider : public Collider {
public:
    ShapeSetting<Vector3> center{*this, {}}; // in the object's local space
    ShapeSetting<float> radius{*this, 0.5f}; // scaled by the larger world scale across the axis
    ShapeSetting<float> height{*this, 2.0f}; // end to end, round ends included; scaled along the axis
    ShapeSetting<CapsuleAxis> axis{*this, CapsuleAxis::y};

    // The world segment whose points within `world_radius()` make up the capsule.
    Vector3 world_end_a() const;
    Vector3 world_end_b() const;
    float world_radius() const;

    WorldShape world_shape() const override;

private:
    // The half length of the straight part, in world units, and its world direction.
    float world_half_segment() const;
    Vector3 world_axis() const;
};

} // namespace engine
