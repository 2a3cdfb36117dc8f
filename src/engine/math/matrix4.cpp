// Matrix4 construction, products and the general inverse.
#include "engine/math/matrix4.h"

#include <cmath>
#include <numbers>

namespace engine {

// Builds transform, camera and projection matrices, multiplies and inverts them, and applies them
// to vectors. Poses are composed from the simple builders, while look_at reduces to
// view_from_pose, so the handedness flip lives in one place. Points and directions share one
// homogeneous product and differ in the w they feed in. Builders return new matrices and leave
// their operands unchanged.
Matrix4 Matrix4::from_columns(const std::array<float, 16>& column_major) {
    Matrix4 r;
    r.m_ = column_major;
    return r;
}

Matrix4 Matrix4::translation(Vector3 t) {
    Matrix4 r;
    // The offsets sit in the fourth column, which is multiplied by w: points move by them,
    // directions do not.
    r.set(0, 3, t.x);
    r.set(1, 3, t.y);
    r.set(2, 3, t.z);
    return r;
}

Matrix4 Matrix4::scaling(Vector3 s) {
    Matrix4 r;
    r.set(0, 0, s.x);
    r.set(1, 1, s.y);
    r.set(2, 2, s.z);
    return r;
}

Matrix4 Matrix4::rotation(Quaternion q) {
    // Columns are the images of the unit axes, so the matrix agrees with `q * v` exactly.
    const Vector3 cx = q * Vector3::right();
    const Vector3 cy = q * Vector3::up();
    const Vector3 cz = q * Vector3::forward();
    return from_columns({cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, 0, 0, 0, 1});
}

Matrix4 Matrix4::trs(Vector3 position, Quaternion rotation_, Vector3 scale) {
    // The rightmost factor acts first. With scale 2, no rotation and position (5, 0, 0), the point
    // (1, 0, 0) goes to 2 and then 7; translating before scaling would give 12.
    return translation(position) * rotation(rotation_) * scaling(scale);
}

Matrix4 Matrix4::perspective(float fov_y_degrees, float aspect, float near_clip, float far_clip) {
    // Dividing by 360 both halves the angle and converts it to radians: 90 degrees gives tan(45°)
    // = 1, so f is 1.
    const float f = 1.0f / std::tan(fov_y_degrees * std::numbers::pi_v<float> / 360.0f);
    // A zero or negative aspect is treated as square, which avoids dividing by zero.
    const float a = aspect > 0.0f ? aspect : 1.0f;
    // Starts from all zeros rather than the identity, because element (3, 3) must be 0 for w to
    // depend on depth alone.
    Matrix4 r = from_columns({});
    r.set(0, 0, f / a);
    r.set(1, 1, f);
    // The clip distances must differ. With near 1 and far 3 these two elements are -2 and -3: z =
    // -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1, the two ends of the depth range.
    r.set(2, 2, (far_clip + near_clip) / (near_clip - far_clip));
    r.set(2, 3, 2.0f * far_clip * near_clip / (near_clip - far_clip));
    // Makes w equal to -z, the distance in front of the camera, so the later divide shrinks far
    // things.
    r.set(3, 2, -1.0f);
    return r;
}

Matrix4 Matrix4::orthographic(float left, float right, float bottom, float top, float near_clip,
                              float far_clip) {
    Matrix4 r;
    // Opposite bounds must differ, since each difference is a divisor. With left 0 and right 800,
    // x = 0 maps to -1 and x = 800 to 1; swapping top and bottom flips the picture vertically.
    r.set(0, 0, 2.0f / (right - left));
    r.set(1, 1, 2.0f / (top - bottom));
    r.set(2, 2, -2.0f / (far_clip - near_clip));
    r.set(0, 3, -(right + left) / (right - left));
    r.set(1, 3, -(top + bottom) / (top - bottom));
    r.set(2, 3, -(far_clip + near_clip) / (far_clip - near_clip));
    return r;
}

Matrix4 Matrix4::view_from_pose(Vector3 position, Quaternion rotation_) {
    // Rows are the camera's axes (the inverse of a rotation is its transpose); the forward row is
    // negated because GL eye space looks down -z.
    const Vector3 r = rotation_ * Vector3::right();
    const Vector3 u = rotation_ * Vector3::up();
    const Vector3 f = rotation_ * Vector3::forward();
    Matrix4 m;
    const Vector3 rows[3] = {r, u, -f};
    for (int i = 0; i < 3; ++i) {
        m.set(i, 0, rows[i].x);
        m.set(i, 1, rows[i].y);
        m.set(i, 2, rows[i].z);
        // Subtracting the camera position along each axis puts the camera at the origin. Unrotated
        // at (0, 0, -10), it sees the world origin at z = -10, ten units ahead.
        m.set(i, 3, -Vector3::dot(rows[i], position));
    }
    return m;
}

Matrix4 Matrix4::look_at(Vector3 eye, Vector3 target, Vector3 up) {
    return view_from_pose(eye, Quaternion::look_rotation(target - eye, up));
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r = from_columns({});
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += at(row, k) * o.at(k, col);
            r.set(row, col, sum);
        }
    return r;
}

// Returns x, y and z undivided and leaves w to the caller: transform_point divides by it,
// transform_direction drops it.
Vector3 Matrix4::transform_homogeneous(Vector3 p, float w, float& out_w) const {
    const float in[4] = {p.x, p.y, p.z, w};
    float out[4] = {0, 0, 0, 0};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k)
            out[row] += at(row, k) * in[k];
    out_w = out[3];
    return {out[0], out[1], out[2]};
}

Vector3 Matrix4::transform_point(Vector3 p) const {
    float w = 1.0f;
    const Vector3 r = transform_homogeneous(p, 1.0f, w);
    // Affine matrices leave w at 1 and skip the division. A w of 0 has no finite point, so the
    // undivided vector is returned; a negative w, from behind a perspective camera, still divides
    // and mirrors the point.
    return w != 0.0f && w != 1.0f ? r / w : r;
}

Vector3 Matrix4::transform_direction(Vector3 d) const {
    float w = 0.0f;
    // Scale still applies, so the length can change; normals under uneven scaling need the inverse
    // transpose instead.
    return transform_homogeneous(d, 0.0f, w);
}

Matrix4 Matrix4::transposed() const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r.set(row, col, at(col, row));
    return r;
}

std::optional<Matrix4> Matrix4::inverse() const {
    // Cofactor expansion on the column-major array (the classic closed form for 4x4).
    const auto& a = m_;
    // Until the final scaling, `inv` holds the adjugate: the cofactors already transposed into
    // place.
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];

    // Reuses the first row of the adjugate against the first column of the matrix, so the
    // determinant needs no further cofactors.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute: a uniform scale of 0.00005 has a determinant of about 1.25e-13 and
    // counts as singular. The finite test is needed for NaN, which passes the first comparison.
    if (std::fabs(det) < 1e-12f || !std::isfinite(det))
        return std::nullopt;
    const float inv_det = 1.0f / det;
    for (float& v : inv)
        v *= inv_det;
    return from_columns(inv);
}

} // namespace engine
