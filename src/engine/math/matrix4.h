// Matrix4: 4x4 float matrices, column-major, for the frontends' model, view and projection.
#pragma once

#include <array>
#include <optional>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

// Storage is column-major (element (row, col) at m[col * 4 + row]), so `data()` can go straight to
// a GL uniform without transposing. Matrices act on column vectors: (A * B) * v = A * (B * v).
//
// Two spaces meet here. The world is left-handed (x right, y up, z forward) and a camera looks
// along its transform's forward axis; the eye space of `view_from_pose` and the clip space of
// `perspective` follow the GL convention instead (right-handed, looking down -z, depth -1..1).
// The view matrix does the flip, so it mirrors handedness: a frontend that culls back faces must
// treat clockwise world-space winding as front-facing after projection.
class Matrix4 {
public:
    // The identity.
    constexpr Matrix4() : m_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

    static constexpr Matrix4 identity() { return {}; }
    static Matrix4 from_columns(const std::array<float, 16>& column_major);
    static Matrix4 translation(Vector3 t);
    static Matrix4 scaling(Vector3 s);
    static Matrix4 rotation(Quaternion q);
    // Translation * rotation * scale: the model matrix of a transform's world pose.
    static Matrix4 trs(Vector3 position, Quaternion rotation, Vector3 scale);

    // GL perspective projection; `fov_y_degrees` is the full vertical angle, `aspect` width/height.
    static Matrix4 perspective(float fov_y_degrees, float aspect, float near_clip, float far_clip);
    // GL orthographic projection of the box [left, right] x [bottom, top] x [-near, -far] in eye space.
    // With near -1 and far 1 it maps screen pixels straight to clip space for drawing the UI.
    static Matrix4 orthographic(float left, float right, float bottom, float top, float near_clip,
                                float far_clip);
    // World to GL eye space for a camera at `position` turned by `rotation` (see the class comment).
    static Matrix4 view_from_pose(Vector3 position, Quaternion rotation);
    // The view of a camera at `eye` looking at `target`, its up axis as close to `up` as allowed.
    static Matrix4 look_at(Vector3 eye, Vector3 target, Vector3 up = Vector3::up());

    float at(int row, int col) const { return m_[static_cast<size_t>(col) * 4 + static_cast<size_t>(row)]; }
    void set(int row, int col, float value) {
        m_[static_cast<size_t>(col) * 4 + static_cast<size_t>(row)] = value;
    }
    const float* data() const { return m_.data(); }
    const std::array<float, 16>& columns() const { return m_; }

    Matrix4 operator*(const Matrix4& o) const;
    // The point (w = 1) through the matrix, divided by the resulting w when that is not zero.
    Vector3 transform_point(Vector3 p) const;
    // The direction (w = 0) through the matrix: translation does not apply.
    Vector3 transform_direction(Vector3 d) const;
    // Homogeneous product; `out_w` receives the resulting w.
    Vector3 transform_homogeneous(Vector3 p, float w, float& out_w) const;

    // Nothing for a singular matrix.
    std::optional<Matrix4> inverse() const;
    Matrix4 transposed() const;

    bool operator==(const Matrix4&) const = default;

private:
    std::array<float, 16> m_;
};

} // namespace engine
