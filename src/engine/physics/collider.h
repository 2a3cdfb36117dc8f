// Collider: the shape of a scene object as physics queries and rigid bodies see it.
#pragma once

#include <optional>
#include <vector>

#include "engine/physics/aabb.h"
#include "engine/physics/shape_sweeps.h"
#include "engine/scene/component.h"

namespace engine {

class Rigidbody;

// A collider takes part while the component itself is enabled (`set_enabled`) on an active
// object and not destroyed; there is no second switch. It follows its object's world position,
// rotation and scale, and sits on its object's layer.
class Collider : public Component {
public:
    // Data only: queries meet trigger colliders like any other, and nothing else reads the flag.
    bool is_trigger = false;

    int layer() const;
    // The world-space box around the shape.
    Aabb world_bounds() const;
    // The rigid body that moves this collider: one on its object or the nearest ancestor; null
    // when none.
    Rigidbody* attached_body() const;

    // A sphere of `radius` (0 for a ray) swept from `origin` along the unit vector `direction`
    // for at most `max_distance`; the first contact with this shape, if any. The caller has
    // already passed over shapes that overlap the start.
    virtual std::optional<ShapeHit> sweep(Vector3 origin, Vector3 direction, float radius,
                                          float max_distance) const = 0;
    // Negative inside the shape, zero on its surface, positive outside.
    virtual float signed_distance(Vector3 point) const = 0;
    // World points whose spread bounds the shape and which include its lowest point (box
    // corners; a sphere's poles along the world axes). Appended to `out`.
    virtual void hull_points(std::vector<Vector3>& out) const = 0;
};

} // namespace engine
