// Float and integer vectors in world units: x right, y up, z forward (screen-up when seen from above).
#pragma once

#include <cmath>
#include <functional>

namespace engine {

// Small value types that are passed by value and combined component by component. The float
// vectors build their helpers on one another: distance and normalized() rest on length(), and
// lerp() on lerp_unclamped(). The integer vectors offer exact equality, sums and differences, and
// the hash specialisations at the end let them key unordered containers.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing, but the other side must be squared too: (3, 4)
    // gives 25, to be held against 5 * 5.
    constexpr float length_squared() const { return x * x + y * y; }
    static constexpr float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vector2 a, Vector2 b) { return (a - b).length(); }
};

constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // Declaring constructors means braces take no values or all three, so {1, 2} does not compile
    // instead of leaving z at zero.
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Zero is not caught here, so normalized() and move_towards() test the length before dividing.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Exact, with no tolerance: rounding can make nearly equal results differ, and a NaN component
    // makes a vector unequal even to itself.
    constexpr bool operator==(const Vector3&) const = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float length_squared() const { return x * x + y * y + z * z; }

    // The unit vector in this direction; the zero vector when the length is 1e-5 or less.
    Vector3 normalized() const {
        const float len = length();
        // The comparison is also false for a NaN length, which therefore gives the zero vector
        // too.
        return len > 1e-5f ? *this / len : zero();
    }

    static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, since swapping the arguments negates the result: cross(right(), up()) is
    // forward(). Parallel inputs give zero.
    static constexpr Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(Vector3 a, Vector3 b) { return (a - b).length(); }
    static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Values of t outside [0, 1] extrapolate: from 0 to 10, a t of 1.5 gives 15, where lerp()
    // stops at 10.
    static constexpr Vector3 lerp_unclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 lerp(Vector3 a, Vector3 b, float t) {
        return lerp_unclamped(a, b, t < 0 ? 0 : (t > 1 ? 1 : t));
    }
    // Moves `from` towards `to` by at most `max_step`, never past it.
    static Vector3 move_towards(Vector3 from, Vector3 to, float max_step) {
        const Vector3 d = to - from;
        const float len = d.length();
        // Returning `to` itself makes arrival exact: from 8 to 10 with a step of 3 ends on 10. The
        // zero test matters when `max_step` is negative, where the first test fails and the
        // division below would be 0 / 0.
        if (len <= max_step || len == 0.0f)
            return to;
        return from + d / len * max_step;
    }
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

struct Vector2Int {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const Vector2Int&) const = default;
    constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
};

struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;
    constexpr bool operator==(const Vector3Int&) const = default;
    // Signed overflow is undefined, so sums must stay within int.
    constexpr Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3Int operator-(Vector3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
};

} // namespace engine

template <>
struct std::hash<engine::Vector3Int> {
    size_t operator()(const engine::Vector3Int& v) const noexcept {
        // Casting before multiplying makes the arithmetic unsigned, so negative components and
        // large products wrap in a defined way. The differing multipliers keep order significant:
        // a bare XOR would send (1, 2, 3) and (3, 2, 1) both to 0.
        return (static_cast<size_t>(v.x) * 73856093u) ^ (static_cast<size_t>(v.y) * 19349663u) ^
               (static_cast<size_t>(v.z) * 83492791u);
    }
};
template <>
struct std::hash<engine::Vector2Int> {
    size_t operator()(const engine::Vector2Int& v) const noexcept {
        // Without the multipliers every vector with x equal to y would hash to 0.
        return (static_cast<size_t>(v.x) * 73856093u) ^ (static_cast<size_t>(v.y) * 19349663u);
    }
};
