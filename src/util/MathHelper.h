// MathHelper: angles, directions, points on circles, remapping and nearest points, in single precision.
#pragma once

#include <span>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
}

// Planes: the "2D" operations, AngleOnCircle, MoveInCircle, PointOnCircle and LookAt2D work in the
// x-y plane (about the z axis, returning z = 0 where they build a vector); the "3D" ones and
// RotateByAngle in the horizontal x-z plane (returning y = 0). Degrees for AngleBetween*,
// RotateDirectionByAngle, LookAt2D, NormalizeAngle, ClampAngle and RoundRotation2D; radians for the
// circle operations and RotateByAngle.
class MathHelper {
public:
    // Degrees per radian, as a 32-bit float.
    static constexpr float Rad2Deg = 57.29578f;
    static constexpr float Deg2Rad = 0.0174532924f;

    // The unsigned angle between two vectors in degrees, [0, 180]; 0 when either is (nearly) zero.
    static float UnsignedAngle(engine::Vector2 a, engine::Vector2 b);
    static float UnsignedAngle(engine::Vector3 a, engine::Vector3 b);

    // The angle of vec2 - vec1 from the +x axis, negative when vec2 lies below vec1: [-180, 180].
    static float AngleBetween(engine::Vector2 vec1, engine::Vector2 vec2);
    // The same in the x-z plane (the y difference plays no part), negative when vec2.z < vec1.z.
    static float AngleBetween3D(engine::Vector3 vec1, engine::Vector3 vec2);
    // Linear, unclamped: from1 maps to from2 and to1 to to2. from1 must differ from to1.
    static float Remap(float value, float from1, float to1, float from2, float to2);
    // The unit vector from `from` to `target`, which must differ.
    static engine::Vector3 DirectionTo(engine::Vector3 from, engine::Vector3 target);
    static engine::Vector3 PerpendicularVector2D(engine::Vector3 vector, bool left);
    static engine::Vector3 PerpendicularVector3D(engine::Vector3 vector, bool left);
    // Turned by `angle` degrees about z; z is kept.
    static engine::Vector3 RotateDirectionByAngle(engine::Vector3 direction, float angle);
    // The rotation about z that points an object's local +y from `target` towards `from`.
    static engine::Quaternion LookAt2D(engine::Vector3 from, engine::Vector3 target);
    static float AngleOnCircle(engine::Vector2 circleCenter, engine::Vector2 pointOnCircle);
    static float AngleOnCircle3D(engine::Vector3 circleCenter, engine::Vector3 point);
    // One frame's step along a circle: the angle advances by angularVelocity (radians per second)
    // times this frame's scaled time step, backwards when clockWise.
    static engine::Vector3 MoveInCircle(engine::Vector3 circleCenter, float radius, float angleOnCircle,
                                        float angularVelocity, bool clockWise);
    // Points on the circle of radius 1.
    static engine::Vector3 MoveInCircleByAngle3D(engine::Vector3 circleCenter, float startAngle, float angle);
    static engine::Vector3 PointOnCircle(engine::Vector3 circleCenter, float angle);
    static engine::Vector3 PointOnCircle3D(engine::Vector3 circleCenter, float angle);
    // The horizontal unit vector at the vector's x-z heading plus `angle`: length 1 whatever the input's.
    static engine::Vector3 RotateByAngle(engine::Vector3 vector, float angle);
    // The transform nearest to `referencePoint` strictly closer than `maxDistance`; nullptr when none.
    // On a tie the earlier one wins.
    static engine::Transform* GetClosest(engine::Vector3 referencePoint,
                                         std::span<engine::Transform* const> objects, float maxDistance);
    // The nearest point; (-inf, -inf, -inf) for an empty list. On a tie the earlier one wins.
    static engine::Vector3 GetClosest(engine::Vector3 referencePoint,
                                      std::span<const engine::Vector3> objects);
    // Into [0, 360]: a tiny negative angle gives 360 exactly, as the float sum rounds.
    static float NormalizeAngle(float eulerAngle);
    // `angle` clamped to [min, max] moved by whole turns to the turn nearest the angle.
    static float ClampAngle(float angle, float min, float max);
    // The rotation about z whose angle is the z angle of `rotation` rounded to a multiple of
    // `anglePrecision` degrees (an exact tie goes up); x and y angles are dropped.
    static engine::Quaternion RoundRotation2D(engine::Quaternion rotation, float anglePrecision);
};
