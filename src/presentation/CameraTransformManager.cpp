// CameraTransformManager: queued pose changes, applied together in the late update.
#include "presentation/CameraTransformManager.h"

#include "engine/math/quaternion.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/transform.h"

namespace {

// Smaller changes count as none: they are rounding left over from subtracting nearly equal poses.
constexpr float kSmallestChangeSquared = 1e-10f;

bool IsChange(engine::Vector3 change) {
    return change.length_squared() >= kSmallestChangeSquared;
}

} // namespace

void CameraTransformManager::on_start() {
    // Requests made before the first frame stay queued; only the pose is taken here.
    RecordPose();
}

void CameraTransformManager::RecordPose() {
    _startingPosition = transform().local_position();
    _startingRotation = transform().local_euler_angles();
}

void CameraTransformManager::ChangePositionBy(engine::Vector3 position) {
    if (IsChange(position))
        _positionChangeVectors.push_back(position);
}

void CameraTransformManager::ChangeRotationBy(engine::Vector3 rotationEuler) {
    if (IsChange(rotationEuler))
        _rotationChangeVectors.push_back(rotationEuler);
}

void CameraTransformManager::ChangePosition(engine::Vector3 position) {
    ChangePositionBy(position - transform().local_position());
}

void CameraTransformManager::ChangeRotation(engine::Vector3 rotationEuler) {
    ChangeRotationBy(rotationEuler - transform().local_euler_angles());
}

void CameraTransformManager::ResetPosition() {
    transform().set_local_position(_startingPosition);
    transform().set_local_euler_angles(_startingRotation);
}

void CameraTransformManager::SetNewZero() {
    RecordPose();
    _positionChangeVectors.clear();
    _rotationChangeVectors.clear();
}

void CameraTransformManager::on_late_update() {
    if (engine::time().time_scale() != 0.0f) {
        engine::Transform& t = transform();
        for (const engine::Vector3& change : _positionChangeVectors)
            t.set_local_position(t.local_position() + change);
        // With nothing to turn the rotation is left alone rather than rebuilt from its Euler
        // angles, which would round it a little each frame.
        if (!_rotationChangeVectors.empty()) {
            engine::Vector3 sum{};
            for (const engine::Vector3& change : _rotationChangeVectors)
                sum += change;
            t.set_local_euler_angles(t.local_euler_angles() + sum);
        }
    }
    _positionChangeVectors.clear();
    _rotationChangeVectors.clear();
}
