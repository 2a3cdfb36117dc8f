// BillboardFX: turns its object with the main camera, so a flat effect always faces the viewer.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Transform;
}

// Each frame the object takes the camera's world rotation times `originalRotation` (identity from
// start). The camera is the main camera at start; without one the object keeps its rotation.
class BillboardFX : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> camTransform;
    engine::Quaternion originalRotation = engine::Quaternion::identity();

protected:
    void on_start() override;
    void on_update() override;
};
