// FreeRotateHandle: holds its object's world rotation while its parent turns.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/scene/behaviour.h"

// The rotation is taken each time the component is enabled and given back every frame.
class FreeRotateHandle : public engine::Behaviour {
public:
    engine::Quaternion rot = engine::Quaternion::identity();
    // Scene data only.
    float size = 2.0f;

    // The per-frame step, for callers that turn the parent after the updates.
    void KeepRotation();

protected:
    void on_enable() override;
    void on_update() override { KeepRotation(); }
};
