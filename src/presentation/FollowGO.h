// FollowGO: keeps its object at a fixed offset from another object, snapping or smoothly.
#pragma once

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Transform;
}

// The offset is taken at start from where the two objects stand. A smooth follower chases the
// target point with critically damped smoothing on game time (it settles in about `damp` seconds
// and never overshoots); otherwise it sits on the target point each frame. With no object to follow
// (none set, or destroyed) it stays where it is.
class FollowGO : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> followGO;
    // Smoothing time, seconds.
    float damp = 0.3f;
    engine::Vector3 moveOffset{};
    // The smoothing's state.
    engine::Vector3 velocity{};
    bool follow = true;
    bool smooth = false;
    // The point followed last frame: the followed object's position plus the offset.
    engine::Vector3 targetPosition{};

    void SetMoveOffset(engine::Vector3 mo) { moveOffset = mo; }
    // Switches following off, or back on.
    void Follow() { follow = !follow; }
    // The offset stays as it is.
    void SetNewTarget(engine::Transform* target) { followGO = target; }

protected:
    void on_start() override;
    void on_update() override;
};
