// Collider: what every shape shares.
#include "engine/physics/collider.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

namespace engine {

int Collider::layer() const {
    return object().layer();
}

Aabb Collider::world_bounds() const {
    std::vector<Vector3> points;
    hull_points(points);
    if (points.empty())
        return Aabb::around(transform().position());
    Aabb box = Aabb::around(points.front());
    for (const Vector3& p : points)
        box.include(p);
    return box;
}

Rigidbody* Collider::attached_body() const {
    return object().find_component_in_parents<Rigidbody>();
}

} // namespace engine
