// MathHelper: the geometry helpers, each in single precision as its contract states.
#include "util/MathHelper.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/transform.h"

namespace {

// Answers small geometry questions with plain float arithmetic and keeps no state; only
// MoveInCircle reads something from outside its arguments, the frame's time step. Vector angles go
// through one path: the signed AngleBetween functions call UnsignedAngle, which passes a dot
// product and a product of lengths to this function and gets degrees back. Circle functions go
// between points and radians with atan2, cos and sin instead.
float AngleFromCosine(float dot, float lengths) {
    // A zero vector makes `lengths` 0, and 0 / 0 would be NaN; returning here keeps that out of
    // the result.
    if (lengths < 1e-15f)
        return 0.0f;
    float cosine = dot / lengths;
    // Rounding can leave the quotient of two parallel vectors slightly above 1 or below -1, where
    // acos gives NaN.
    cosine = cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine);
    return static_cast<float>(std::acos(static_cast<double>(cosine))) * MathHelper::Rad2Deg;
}

float SqrtOf(float value) {
    return static_cast<float>(std::sqrt(static_cast<double>(value)));
}

} // namespace

float MathHelper::UnsignedAngle(engine::Vector2 a, engine::Vector2 b) {
    // One root of the multiplied squares replaces two roots. For (3, 4) and (1, 0) it is sqrt(25 *
    // 1) = 5, the dot product is 3, and the cosine 0.6 gives about 53.13 degrees.
    return AngleFromCosine(engine::Vector2::dot(a, b), SqrtOf(a.length_squared() * b.length_squared()));
}

float MathHelper::UnsignedAngle(engine::Vector3 a, engine::Vector3 b) {
    return AngleFromCosine(engine::Vector3::dot(a, b), SqrtOf(a.length_squared() * b.length_squared()));
}

float MathHelper::AngleBetween(engine::Vector2 vec1, engine::Vector2 vec2) {
    const engine::Vector2 d = vec2 - vec1;
    // The unsigned angle cannot tell above from below, so the y order supplies the sign. Equal
    // heights count as positive: a point straight to the left gives +180.
    const float sign = vec2.y < vec1.y ? -1.0f : 1.0f;
    return UnsignedAngle(engine::Vector2(1.0f, 0.0f), d) * sign;
}

float MathHelper::AngleBetween3D(engine::Vector3 vec1, engine::Vector3 vec2) {
    const engine::Vector3 d = vec2 - vec1;
    const float sign = vec2.z < vec1.z ? -1.0f : 1.0f;
    // Zeroing y before measuring keeps a height difference from widening the angle.
    return UnsignedAngle(engine::Vector3(1.0f, 0.0f, 0.0f), engine::Vector3(d.x, 0.0f, d.z)) * sign;
}

float MathHelper::Remap(float value, float from1, float to1, float from2, float to2) {
    // Remap(5, 0, 10, 100, 200) is 0.5 * 100 + 100 = 150, and a value of 15 runs on to 250.
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

engine::Vector3 MathHelper::DirectionTo(engine::Vector3 from, engine::Vector3 target) {
    const engine::Vector3 d = target - from;
    const float length = d.length();
    // Nothing guards the division: equal points would give 0 / 0, NaN in each component.
    return {d.x / length, d.y / length, d.z / length};
}

engine::Vector3 MathHelper::PerpendicularVector2D(engine::Vector3 vector, bool left) {
    return left ? engine::Vector3(vector.y, -vector.x, 0.0f) : engine::Vector3(-vector.y, vector.x, 0.0f);
}

engine::Vector3 MathHelper::PerpendicularVector3D(engine::Vector3 vector, bool left) {
    return left ? engine::Vector3(vector.z, 0.0f, -vector.x) : engine::Vector3(-vector.z, 0.0f, vector.x);
}

engine::Vector3 MathHelper::RotateDirectionByAngle(engine::Vector3 direction, float angle) {
    const float radians = angle * Deg2Rad;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // A positive angle turns from +x towards +y: 90 degrees takes (1, 0) to about (0, 1).
    return {c * direction.x - s * direction.y, s * direction.x + c * direction.y, direction.z};
}

engine::Quaternion MathHelper::LookAt2D(engine::Vector3 from, engine::Vector3 target) {
    const float alpha = std::atan2(from.y - target.y, from.x - target.x);
    // Local +y already sits at 90 degrees, hence the subtraction. With `from` at (0, 5) and
    // `target` at the origin, atan2 gives 90 and the rotation is 0.
    return engine::Quaternion::angle_axis(alpha * Rad2Deg - 90.0f, engine::Vector3::forward());
}

float MathHelper::AngleOnCircle(engine::Vector2 circleCenter, engine::Vector2 pointOnCircle) {
    // The result lies in [-pi, pi], so it jumps at the -x side; a point straight above the centre
    // gives pi / 2.
    return std::atan2(pointOnCircle.y - circleCenter.y, pointOnCircle.x - circleCenter.x);
}

float MathHelper::AngleOnCircle3D(engine::Vector3 circleCenter, engine::Vector3 point) {
    return std::atan2(point.z - circleCenter.z, point.x - circleCenter.x);
}

engine::Vector3 MathHelper::MoveInCircle(engine::Vector3 circleCenter, float radius, float angleOnCircle,
                                         float angularVelocity, bool clockWise) {
    const float direction = clockWise ? -1.0f : 1.0f;
    // The advanced angle is not handed back, so a caller that passes the same `angleOnCircle` each
    // frame does not progress round the circle.
    const float theta = direction * angularVelocity * engine::time().delta() + angleOnCircle;
    return {circleCenter.x + std::cos(theta) * radius, circleCenter.y + std::sin(theta) * radius, 0.0f};
}

engine::Vector3 MathHelper::MoveInCircleByAngle3D(engine::Vector3 circleCenter, float startAngle,
                                                  float angle) {
    const float theta = startAngle + angle;
    return {circleCenter.x + std::cos(theta), 0.0f, circleCenter.z + std::sin(theta)};
}

engine::Vector3 MathHelper::PointOnCircle(engine::Vector3 circleCenter, float angle) {
    return {circleCenter.x + std::cos(angle), circleCenter.y + std::sin(angle), 0.0f};
}

engine::Vector3 MathHelper::PointOnCircle3D(engine::Vector3 circleCenter, float angle) {
    return {circleCenter.x + std::cos(angle), 0.0f, circleCenter.z + std::sin(angle)};
}

engine::Vector3 MathHelper::RotateByAngle(engine::Vector3 vector, float angle) {
    // Only the heading is taken from the vector; a zero vector has heading 0 here, so the result
    // then depends on `angle` alone.
    const float theta = std::atan2(vector.z, vector.x) + angle;
    return {std::cos(theta), 0.0f, std::sin(theta)};
}

engine::Transform* MathHelper::GetClosest(engine::Vector3 referencePoint,
                                          std::span<engine::Transform* const> objects, float maxDistance) {
    engine::Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (engine::Transform* object : objects) {
        // Each entry is dereferenced unchecked, so the span must hold no null pointers.
        const float distance = engine::Vector3::distance(object->position(), referencePoint);
        // Both tests are strict: an object exactly at `maxDistance` is refused, and a later equal
        // distance does not replace the earlier find.
        if (distance < bestDistance && distance < maxDistance) {
            best = object;
            bestDistance = distance;
        }
    }
    return best;
}

engine::Vector3 MathHelper::GetClosest(engine::Vector3 referencePoint,
                                       std::span<const engine::Vector3> objects) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    engine::Vector3 best(-inf, -inf, -inf);
    float bestDistance = inf;
    for (const engine::Vector3& point : objects) {
        const float distance = engine::Vector3::distance(point, referencePoint);
        if (distance < bestDistance) {
            best = point;
            bestDistance = distance;
        }
    }
    return best;
}

float MathHelper::NormalizeAngle(float eulerAngle) {
    const float r = std::fmod(eulerAngle, 360.0f);
    // fmod keeps the sign of its input, so -450 leaves -90 and one added turn makes 270.
    return r < 0.0f ? r + 360.0f : r;
}

float MathHelper::ClampAngle(float angle, float min, float max) {
    // This is the point opposite the middle of the range, where the choice of turn switches. For
    // [-45, 45] it is -180: an angle of 300 gives floor(480 / 360) = 1, the range becomes [315,
    // 405], and the result is 315.
    const float centre = (min + max) * 0.5f - 180.0f;
    const float turns = std::floor((angle - centre) / 360.0f);
    // Whole turns are counted in 64 bits: below two billion degrees the result is the same as in 32,
    // and an absurd angle (or infinity) cannot overflow into undefined behaviour.
    constexpr float limit = 9.0e15f;
    // With k left at 0, an infinite angle ends at `max` or `min`, while NaN fails both comparisons
    // below and is returned as it came.
    const std::int64_t k =
        std::isfinite(turns) && std::fabs(turns) < limit ? static_cast<std::int64_t>(turns) : 0;
    const float shift = static_cast<float>(k * 360);
    const float low = shift + min;
    const float high = shift + max;
    if (angle < low)
        return low;
    if (angle > high)
        return high;
    return angle;
}

engine::Quaternion MathHelper::RoundRotation2D(engine::Quaternion rotation, float anglePrecision) {
    const float z = rotation.euler_angles().z;
    const float lo = std::floor(z / anglePrecision) * anglePrecision;
    const float hi = std::ceil(z / anglePrecision) * anglePrecision;
    // For z = 50 and a precision of 45 the candidates are 45 and 90, at distances 5 and 40, so 45
    // wins. At 67.5 the distances are equal and the strict comparison picks 90.
    const float chosen = std::fabs(lo - z) < std::fabs(hi - z) ? lo : hi;
    return engine::Quaternion::from_euler(0.0f, 0.0f, chosen);
}
