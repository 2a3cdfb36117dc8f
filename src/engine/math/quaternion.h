// Rotations as unit quaternions, read and written as Euler angles in degrees.
#pragma once

#include "engine/math/vector.h"

namespace engine {

// Euler angles apply roll about z first, then pitch about x, then yaw about y, so that
// (0, yaw, 0) turns the forward axis towards the right for positive yaw.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion from_euler(Vector3 degrees);
    static Quaternion from_euler(float x_deg, float y_deg, float z_deg) {
        return from_euler({x_deg, y_deg, z_deg});
    }
    static Quaternion angle_axis(float degrees, Vector3 axis);
    // The rotation whose forward axis points along `forward` and whose up axis is as close to `up`
    // as that allows. A zero `forward` gives no rotation.
    static Quaternion look_rotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    static float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float angle(Quaternion a, Quaternion b);

    // Each angle in [0, 360).
    Vector3 euler_angles() const;
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const;

    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
    bool operator==(const Quaternion&) const = default;
};

} // namespace engine
