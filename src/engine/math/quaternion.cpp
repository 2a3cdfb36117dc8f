// Quaternion arithmetic and the Euler-angle convention.
#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Builds unit quaternions from angles, axes and directions, then combines, blends and reads them
// back. Angles enter and leave in degrees, while the trigonometry in between runs on radians.
// from_euler multiplies three angle_axis turns, and euler_angles undoes that exact product by
// reading entries of the matching rotation matrix, so the two have to change together. Rotating a
// vector and reading the matrix entries both assume unit length, which normalized() restores after
// steps that may lose it.
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// Brings a finite angle into [0, 360): 725 leaves 5, while -90 keeps its sign through fmod and
// becomes 270.
float wrap_degrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f)
        r += 360.0f;
    // fmod of a tiny negative number plus 360 rounds to exactly 360 in float.
    if (r >= 360.0f)
        r = 0.0f;
    return r;
}

} // namespace

Quaternion Quaternion::from_euler(Vector3 d) {
    const Quaternion qx = angle_axis(d.x, Vector3::right());
    const Quaternion qy = angle_axis(d.y, Vector3::up());
    const Quaternion qz = angle_axis(d.z, Vector3::forward());
    // The rightmost factor acts on a vector first. Another order would give a different rotation
    // and no longer match the matrix entries in euler_angles.
    return (qy * qx * qz).normalized();
}

Quaternion Quaternion::angle_axis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    if (n == Vector3::zero())
        return identity();
    // A quaternion stores half the turn: 90 degrees about y gives a half angle of 45 degrees and
    // {0, 0.707, 0, 0.707}.
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::look_rotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero())
        return identity();
    // With up (0, 1, 0) and f (0, 0, 1) this gives (1, 0, 0); swapping the operands would mirror
    // the basis.
    Vector3 r = Vector3::cross(up, f).normalized();
    if (r == Vector3::zero()) {
        // Forward is parallel to up: any right axis perpendicular to forward will do.
        r = Vector3::cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f).normalized();
    }
    // f and r are perpendicular unit vectors, so u needs no normalising.
    const Vector3 u = Vector3::cross(f, r);
    // Rotation matrix with columns r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    Quaternion q;
    const float trace = m00 + m11 + m22;
    // s is four times the component that each branch recovers from the diagonal, and the tests
    // choose one well away from zero so the divisions stay accurate. For the identity the trace is
    // 3, s is 4 and w is 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = dot(a, b);
    // q and -q are the same rotation, so flipping b makes the blend take the shorter arc.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // sin(theta) nears zero for almost equal rotations, so the weights below would divide by next
    // to nothing.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .normalized();
    }
    const float theta = std::acos(d);
    const float sa = std::sin((1 - t) * theta) / std::sin(theta);
    const float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    // The absolute value makes q and -q count as equal. The dot product holds half the angle:
    // rotations 90 degrees apart give 0.707, whose acos is 45 degrees, doubled on return.
    const float d = std::min(std::fabs(dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRadToDeg;
}

Vector3 Quaternion::euler_angles() const {
    // Matrix entries of R = Ry * Rx * Rz that isolate each angle.
    const float m12 = 2.0f * (y * z - w * x);
    const float m02 = 2.0f * (x * z + w * y);
    const float m22 = 1.0f - 2.0f * (x * x + y * y);
    const float m10 = 2.0f * (x * y + w * z);
    const float m11 = 1.0f - 2.0f * (x * x + z * z);
    // Rounding can carry the sine slightly past 1, where asin would return NaN.
    const float sin_pitch = std::clamp(-m12, -1.0f, 1.0f);
    float pitch = std::asin(sin_pitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    // Within about 0.8 degrees of straight up or down, all four entries used here shrink towards
    // zero and atan2 would return noise.
    if (std::fabs(sin_pitch) < 0.9999f) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put the whole turn into yaw.
        const float m00 = 1.0f - 2.0f * (y * y + z * z);
        const float m20 = 2.0f * (x * z - w * y);
        yaw = std::atan2(-m20, m00);
    }
    // asin yields -90 to 90, so a pitch of -30 is reported as 330.
    return {wrap_degrees(pitch * kRadToDeg), wrap_degrees(yaw * kRadToDeg), wrap_degrees(roll * kRadToDeg)};
}

Quaternion Quaternion::normalized() const {
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f)
        return identity();
    return {x / len, y / len, z / len, w / len};
}

// The product turns by `o` first and then by this quaternion, so the operands cannot be swapped.
Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    const Vector3 q{x, y, z};
    const Vector3 t = Vector3::cross(q, v) * 2.0f;
    return v + t * w + Vector3::cross(q, t);
}

} // namespace engine
