// BoxCollider: a box, turned and scaled with its object.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class Transform;

class BoxCollider : public Collider {
public:
    ShapeSetting<Vector3> center{*this, {}}; // in the object's local space
    ShapeSetting<Vector3> size{*this,
                               {1.0f, 1.0f, 1.0f}}; // in the object's local space; scaled with the object

    OrientedBox world_box() const;
    WorldShape world_shape() const override;
};

// The world box of a local box given by its centre and size on `transform`.
OrientedBox oriented_box_on(const Transform& transform, Vector3 center, Vector3 size);

} // namespace engine
