// BoxCollider: the oriented box and its queries.
#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/scene/transform.h"

namespace engine {

// Turns a local box into a world one, placed and rotated by the transform; the half extents drop
// their sign, so size 2 under a scale of -3 still gives 3.
OrientedBox oriented_box_on(const Transform& transform, Vector3 center, Vector3 size) {
    const Vector3 s = Vector3::scale(transform.world_scale(), size) * 0.5f;
    return {transform.transform_point(center),
            transform.rotation(),
            {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}};
}

OrientedBox BoxCollider::world_box() const {
    return oriented_box_on(transform(), center, size);
}

WorldShape BoxCollider::world_shape() const {
    return WorldShape::box(world_box());
}

} // namespace engine
