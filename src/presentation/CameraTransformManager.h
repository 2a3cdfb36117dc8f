// CameraTransformManager: sums the position and rotation changes asked of its object in a frame and applies
// them after the updates.
#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

// It moves the local pose of the object it sits on, and only that. In the Main scene that object is
// the "CameraShake" layer, a child of the camera rig: CameraManager frames a board by moving the
// rig's own transform, this component (driven by CameraShake) adds its offsets on the child, and the
// rig places the rendering camera at the child's world pose plus the live impulses of
// EffectsManager's shakes. The three therefore add up and never overwrite each other; the layer's
// start pose is the rig's origin, so snapping back to it leaves exactly the framing.
//
// Any number of requests may come in a frame. In the late update they all land together (positions
// one after another, rotations summed as Euler angles) and are forgotten; while the time scale is 0
// they are dropped, not kept for later. A change whose squared length is below 1e-10 is ignored.
class CameraTransformManager : public engine::Behaviour {
public:
    // Queues a move by `position` (local units).
    void ChangePositionBy(engine::Vector3 position);
    // Queues a turn by `rotationEuler` (degrees per axis).
    void ChangeRotationBy(engine::Vector3 rotationEuler);
    // Queues the move from the current local position to `position`. Two of these in one frame
    // both measure from the same current position, so they move twice as far.
    void ChangePosition(engine::Vector3 position);
    // Queues the turn from the current local Euler angles to `rotationEuler`.
    void ChangeRotation(engine::Vector3 rotationEuler);
    // Snaps to the start pose now, without waiting for the late update.
    void ResetPosition();
    // The current pose becomes the start pose; the changes queued so far are dropped.
    void SetNewZero();

    engine::Vector3 StartingPosition() const { return _startingPosition; }
    engine::Vector3 StartingRotation() const { return _startingRotation; }
    size_t PendingChanges() const { return _positionChangeVectors.size() + _rotationChangeVectors.size(); }

protected:
    void on_start() override;
    void on_late_update() override;

private:
    void RecordPose();

    std::vector<engine::Vector3> _positionChangeVectors;
    std::vector<engine::Vector3> _rotationChangeVectors;
    engine::Vector3 _startingPosition{};
    engine::Vector3 _startingRotation{};
};
