// MeshCollider: queries against the mesh's bounding box.
#include "engine/physics/mesh_collider.h"

#include "engine/physics/box_collider.h"

namespace engine {

OrientedBox MeshCollider::world_box() const {
    return oriented_box_on(transform(), bounds_center, bounds_size);
}

WorldShape MeshCollider::world_shape() const {
    return WorldShape::box(world_box());
}

} // namespace engine
