// MeshCollider: a mesh's collider, met as the box of the mesh's bounds.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

// Our debris and props are small and nearly box-shaped, so a mesh collider stands in with the
// mesh's bounding box, turned and scaled with its object.
class MeshCollider : public Collider {
public:
    ShapeSetting<Vector3> bounds_center{*this, {}}; // the mesh's bounds, in the object's local space
    ShapeSetting<Vector3> bounds_size{*this, {1.0f, 1.0f, 1.0f}};
    bool convex = false; // data only

    OrientedBox world_box() const;
    WorldShape world_shape() const override;
};

} // namespace engine
