// Quaternions read back as Euler degrees in [0, 360), axes, look rotations, curves and eases.
#include <gtest/gtest.h>

#include "engine/math/curve.h"
#include "engine/math/ease.h"
#include "engine/math/quaternion.h"

using namespace engine;

namespace {

// Compares component by component, so the tolerance applies per axis and not to the distance
// between the two vectors.
void expect_near(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(QuaternionTest, EulerAnglesReadBackInRange) {
    // Includes negative angles and one above a full turn, which must come back wrapped. Different
    // triples can describe the same rotation, so the loop compares rotations and not the angles
    // themselves.
    const Vector3 cases[] = {{0, 0, 0}, {0, 90, 0}, {0, -90, 0}, {30, 45, 60}, {-10, 370, -5}, {0, 180, 0}};
    for (const Vector3 e : cases) {
        const Quaternion q = Quaternion::from_euler(e);
        const Vector3 back = q.euler_angles();
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        // Same rotation either way.
        EXPECT_LT(Quaternion::angle(q, Quaternion::from_euler(back)), 0.05f);
    }
    // -90 + 360 = 270.
    expect_near(Quaternion::from_euler(0, -90, 0).euler_angles(), {0, 270, 0});
}

TEST(QuaternionTest, PositiveYawTurnsForwardTowardsRight) {
    expect_near(Quaternion::from_euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    expect_near(Quaternion::from_euler(90, 0, 0) * Vector3::forward(), Vector3::down());
}

TEST(QuaternionTest, LookRotationPointsForwardAxis) {
    // {1, -1, 2} is not of unit length, hence the normalized comparison. Straight down is the
    // awkward case, being parallel to the vertical axis.
    const Vector3 dirs[] = {Vector3::right(), Vector3::left(), Vector3::back(), {1, -1, 2}, Vector3::down()};
    for (Vector3 d : dirs)
        expect_near(Quaternion::look_rotation(d) * Vector3::forward(), d.normalized());
}

TEST(CurveTest, HermiteBetweenKeysAndFlatOutside) {
    const Curve line = Curve::linear(0, 0, 1, 2);
    EXPECT_FLOAT_EQ(line.evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(line.evaluate(-1), 0.0f);
    EXPECT_FLOAT_EQ(line.evaluate(3), 2.0f);
    // With flat ends the curve starts slowly: 3 * 0.01 - 2 * 0.001 = 0.028 at 0.1, well under the
    // straight line.
    const Curve s = Curve::ease_in_out(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(s.evaluate(0.5f), 0.5f);
    EXPECT_LT(s.evaluate(0.1f), 0.1f);
    EXPECT_FLOAT_EQ(Curve().evaluate(0.3f), 0.0f);
}

TEST(EaseTest, EndsAreExactAndOutQuadIsTheDefault) {
    // Walks the enum by number, so it covers values from 0 up to out_bounce; an ease placed after
    // that would not be visited.
    for (int e = 0; e <= static_cast<int>(Ease::out_bounce); ++e) {
        EXPECT_FLOAT_EQ(evaluate_ease(static_cast<Ease>(e), 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(evaluate_ease(static_cast<Ease>(e), 1.0f), 1.0f);
    }
    EXPECT_EQ(default_ease, Ease::out_quad);
    // 1 - (1 - 0.5)^2 = 0.75. The next line is the square root of 1 - 0.25.
    EXPECT_FLOAT_EQ(evaluate_ease(Ease::out_quad, 0.5f), 0.75f);
    EXPECT_NEAR(evaluate_ease(Ease::out_circ, 0.5f), 0.8660254f, 1e-6f);
}

} // namespace
