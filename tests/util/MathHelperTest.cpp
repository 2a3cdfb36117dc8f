// MathHelper: the listed values of each operation, in single precision.
#include "util/MathHelper.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/run/time.h"
#include "engine/scene/scene.h"
#include "util/WorldFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float Tolerance = 1e-4f;

// Compares each component by itself, for results that go through sines, roots or rotations;
// results that must match to the bit use EXPECT_EQ instead.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, Tolerance);
    EXPECT_NEAR(actual.y, expected.y, Tolerance);
    EXPECT_NEAR(actual.z, expected.z, Tolerance);
}

TEST(MathHelperTest, AngleBetweenIsSignedByWhichSideTheSecondPointLies) {
    struct Case {
        Vector2 from, to;
        float degrees;
    };
    // The angle is that of the step from the first point to the second, from -180 to 180: (1, 1)
    // to (0, 0) is the step (-1, -1), hence -135. Straight left is 180, not -180, and two equal
    // points give 0.
    const std::vector<Case> cases = {
        {{0, 0}, {1, 0}, 0.0f}, {{0, 0}, {-1, 0}, 180.0f}, {{0, 0}, {0, -1}, -90.0f}, {{0, 0}, {0, 1}, 90.0f},
        {{2, 3}, {2, 3}, 0.0f}, {{1, 1}, {0, 0}, -135.0f}, {{0, 0}, {-1, 1}, 135.0f}, {{5, 5}, {6, 6}, 45.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MathHelper::AngleBetween(c.from, c.to), c.degrees, Tolerance)
            << "(" << c.from.x << ", " << c.from.y << ") to (" << c.to.x << ", " << c.to.y << ")";
    // Exactly, not merely near: the factor and the clamp leave no drift at the ends.
    EXPECT_EQ(MathHelper::AngleBetween({0, 0}, {-1, 0}), 180.0f);
    EXPECT_EQ(MathHelper::AngleBetween({0, 0}, {0, -1}), -90.0f);
}

TEST(MathHelperTest, AngleBetween3DLooksOnlyAtTheGroundPlane) {
    // Here z takes the place of y and the height is ignored: the step (0, 5, -1) counts as (0,
    // -1), so -90. Points that differ only in height count as equal and give 0.
    EXPECT_NEAR(MathHelper::AngleBetween3D({0, 0, 0}, {0, 5, -1}), -90.0f, Tolerance);
    EXPECT_NEAR(MathHelper::AngleBetween3D({0, 0, 0}, {-2, 9, 0}), 180.0f, Tolerance);
    EXPECT_NEAR(MathHelper::AngleBetween3D({1, 0, 1}, {2, -3, 2}), 45.0f, Tolerance);
    EXPECT_EQ(MathHelper::AngleBetween3D({1, 0, 1}, {1, 7, 1}), 0.0f);
}

TEST(MathHelperTest, RemapExtrapolatesWithoutClamping) {
    // 14 is twice the input range, so the result is 1 + 2 * (2 - 1) = 3, beyond the output's end.
    EXPECT_FLOAT_EQ(MathHelper::Remap(14, 0, 7, 1, 2), 3.0f);
    EXPECT_FLOAT_EQ(MathHelper::Remap(3.5f, 0, 7, 12, 24), 18.0f);
    EXPECT_FLOAT_EQ(MathHelper::Remap(-7, 0, 7, 1, 2), 0.0f);
    // The input range may run backwards: (5 - 10) / (0 - 10) = 0.5.
    EXPECT_FLOAT_EQ(MathHelper::Remap(5, 10, 0, 0, 1), 0.5f);
}

TEST(MathHelperTest, DirectionsAndPerpendiculars) {
    // The step (3, 4, 0) has length 5, which gives (0.6, 0.8, 0).
    ExpectNear(MathHelper::DirectionTo({1, 1, 1}, {4, 5, 1}), {0.6f, 0.8f, 0.0f});
    // With true, (x, y) becomes (y, -x), a clockwise quarter turn; false gives its opposite. The
    // third component, 9, is dropped, and the 3D form does the same with x and z and drops the
    // height.
    EXPECT_EQ(MathHelper::PerpendicularVector2D({1, 2, 9}, true), Vector3(2, -1, 0));
    EXPECT_EQ(MathHelper::PerpendicularVector2D({1, 2, 9}, false), Vector3(-2, 1, 0));
    EXPECT_EQ(MathHelper::PerpendicularVector3D({1, 9, 2}, true), Vector3(2, 0, -1));
    EXPECT_EQ(MathHelper::PerpendicularVector3D({1, 9, 2}, false), Vector3(-2, 0, 1));
    // Unlike the perpendiculars, this keeps z, here 7. Positive degrees turn counter-clockwise and
    // the length is kept, as the 2 in the next line shows.
    ExpectNear(MathHelper::RotateDirectionByAngle({1, 0, 7}, 90), {0, 1, 7});
    ExpectNear(MathHelper::RotateDirectionByAngle({0, 2, 0}, -90), {2, 0, 0});
}

TEST(MathHelperTest, LookAt2DPointsLocalUpFromTheTargetTowardsTheOrigin) {
    const struct {
        Vector3 from, target;
    } cases[] = {{{0, 0, 0}, {0, -3, 0}}, {{1, 1, 0}, {4, 1, 0}}, {{0, 0, 0}, {2, 2, 0}}};
    for (const auto& c : cases) {
        // Turning the up vector by the result shows where local up ends: from (1, 1) with the
        // target at (4, 1) it must be (-1, 0, 0), away from the target.
        const Vector3 up = MathHelper::LookAt2D(c.from, c.target) * Vector3::up();
        ExpectNear(up, (c.from - c.target).normalized());
    }
}

TEST(MathHelperTest, CirclesOfRadiusOneAndTheirAngles) {
    const float pi = 3.14159265f;
    // These angles are in radians, and the distance to the centre does not matter: the point lies
    // 2 above it and still gives pi / 2.
    EXPECT_NEAR(MathHelper::AngleOnCircle({1, 1}, {1, 3}), pi / 2, Tolerance);
    EXPECT_NEAR(MathHelper::AngleOnCircle({1, 1}, {0, 1}), pi, Tolerance);
    EXPECT_NEAR(MathHelper::AngleOnCircle3D({0, 5, 0}, {0, -9, -2}), -pi / 2, Tolerance);
    // The point is the centre plus (cos, sin), here (1 + 0, 2 + 1). The centre's z of 3 is not
    // carried over, and the 3D form likewise sets the height to 0.
    ExpectNear(MathHelper::PointOnCircle({1, 2, 3}, pi / 2), {1, 3, 0});
    ExpectNear(MathHelper::PointOnCircle3D({1, 2, 3}, pi), {0, 0, 3});
    // The two angles are added: pi / 4 twice is pi / 2, one unit along z from the centre's 3.
    ExpectNear(MathHelper::MoveInCircleByAngle3D({1, 2, 3}, pi / 4, pi / 4), {1, 0, 4});
    // The result has length 1 and no height, whatever the input's length.
    ExpectNear(MathHelper::RotateByAngle({3, 7, 0}, 0), {1, 0, 0});
    // The input already points at pi / 2, so another pi / 2 brings it to pi, which is (-1, 0, 0).
    ExpectNear(MathHelper::RotateByAngle({0, 0, 5}, pi / 2), {-1, 0, 0});
}

class MathHelperWorldTest : public WorldFixture {};

TEST_F(MathHelperWorldTest, MoveInCircleStepsByThisFramesScaledTime) {
    // The scale has to be set before the frame runs, since the frame's step is what MoveInCircle
    // reads.
    world.time().set_time_scale(0.5f);
    world.run_frame(0.04f); // a scaled step of 0.02 s
    const float pi = 3.14159265f;
    // 25 radians per second for 0.02 s is half a radian.
    const Vector3 ccw = MathHelper::MoveInCircle({1, 1, 9}, 2, pi / 2 - 0.5f, 25, false);
    ExpectNear(ccw, {1, 3, 0});
    const Vector3 cw = MathHelper::MoveInCircle({1, 1, 9}, 2, pi / 2 + 0.5f, 25, true);
    ExpectNear(cw, {1, 3, 0});
}

TEST_F(MathHelperWorldTest, GetClosestTransformNeedsToBeStrictlyInsideTheLimitAndKeepsTheEarlierOnATie) {
    auto place = [this](const char* name, Vector3 at) {
        engine::Transform& t = world.scene().create_object(name).transform();
        t.set_position(at);
        return &t;
    };
    engine::Transform* far = place("far", {5, 0, 0});
    engine::Transform* near1 = place("near1", {0, 0, 2});
    engine::Transform* near2 = place("near2", {-2, 0, 0});
    const std::vector<engine::Transform*> all = {far, near1, near2};
    // near1 and near2 are both 2 away and near1 comes first in the list, so it wins; `far`, though
    // listed before them, is replaced because it is 5 away.
    EXPECT_EQ(MathHelper::GetClosest({0, 0, 0}, all, 10), near1);
    EXPECT_EQ(MathHelper::GetClosest({0, 0, 0}, all, 2), nullptr); // 2 is not below 2
    EXPECT_EQ(MathHelper::GetClosest({0, 0, 0}, all, 2.01f), near1);
    EXPECT_EQ(MathHelper::GetClosest({4, 0, 0}, all, 10), far);
    EXPECT_EQ(MathHelper::GetClosest({0, 0, 0}, std::vector<engine::Transform*>{}, 10), nullptr);
}

TEST(MathHelperTest, GetClosestPointStartsFromMinusInfinity) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Without points the starting value comes back unchanged, so an empty list shows as minus
    // infinity in each component, where the transform version gives nullptr.
    EXPECT_EQ(MathHelper::GetClosest({1, 2, 3}, std::vector<Vector3>{}), Vector3(-inf, -inf, -inf));
    const std::vector<Vector3> points = {{3, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    EXPECT_EQ(MathHelper::GetClosest({0, 0, 0}, points), Vector3(0, 1, 0)); // ties keep the earliest
    EXPECT_EQ(MathHelper::GetClosest({3, 0, 0.5f}, points), Vector3(3, 0, 0));
}

TEST(MathHelperTest, NormalizeAngleLandsInZeroTo360Inclusive) {
    // Whole turns are removed and a negative rest is lifted by 360: -450 leaves -90, hence 270,
    // and 1000 - 720 is 280. An exact 360 becomes 0, so 360 itself arises only from rounding.
    const struct {
        float in, out;
    } cases[] = {{-90, 270}, {720, 0},    {360, 0},    {0, 0},       {45, 45},
                 {-360, 0},  {-450, 270}, {1000, 280}, {-1e-6f, 360}};
    for (const auto& c : cases)
        EXPECT_EQ(MathHelper::NormalizeAngle(c.in), c.out) << c.in;
    // The sum rounds to 360 itself, not to the float just below it.
    EXPECT_EQ(MathHelper::NormalizeAngle(-1e-6f), 360.0f);
    // Floats just below 360 are about 0.00003 apart, so 0.0001 is enough to stay below it where
    // 0.000001 is lost.
    EXPECT_LT(MathHelper::NormalizeAngle(-1e-4f), 360.0f);
}

TEST(MathHelperTest, ClampAngleMovesTheWindowToTheAnglesTurn) {
    // The window is shifted by whole turns towards the angle and the result is not brought back to
    // one turn. For -30 to 30, 179 is clamped to 30, but 181 meets the window 330 to 390 and gives
    // 330; 800 meets 690 to 750 and gives 750.
    const struct {
        float angle, min, max, out;
    } cases[] = {
        {350, -30, 30, 350},   {200, -30, 30, 330}, {10, -30, 30, 10},   {-10, -30, 30, -10},
        {40, -30, 30, 30},     {179, -30, 30, 30},  {181, -30, 30, 330}, {800, -30, 30, 750},
        {-400, -30, 30, -390}, {100, 0, 90, 90},    {300, 0, 90, 360},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MathHelper::ClampAngle(c.angle, c.min, c.max), c.out)
            << c.angle << " in [" << c.min << ", " << c.max << "]";
    // An angle beyond any whole number of turns is clamped without overflowing.
    EXPECT_EQ(MathHelper::ClampAngle(std::numeric_limits<float>::infinity(), -30, 30), 30.0f);
    // 3e38 is close to the largest float, so the shifted window must not run over into infinity.
    EXPECT_TRUE(std::isfinite(MathHelper::ClampAngle(3e38f, -30, 30)));
}

TEST(MathHelperTest, RoundRotation2DGoesToTheNearerMultipleAndUpOnATie) {
    // The angle is divided by the precision, rounded and multiplied back: 135 / 90 = 1.5 goes up
    // to 2, hence 180, and 100 / 45 is about 2.2, hence 90.
    const struct {
        float z, precision, out;
    } cases[] = {{44, 90, 0}, {46, 90, 90}, {135, 90, 180}, {270, 90, 270}, {100, 45, 90}, {359, 90, 360}};
    for (const auto& c : cases) {
        const engine::Quaternion rounded =
            MathHelper::RoundRotation2D(engine::Quaternion::from_euler(0, 0, c.z), c.precision);
        // Rotations are compared by the angle between them and not by their Euler numbers, since
        // 359 rounds to 360, the same rotation as 0.
        EXPECT_LT(engine::Quaternion::angle(rounded, engine::Quaternion::from_euler(0, 0, c.out)), 1e-2f)
            << c.z;
    }
    // The x and y angles are dropped.
    const engine::Quaternion tilted = engine::Quaternion::from_euler(30, 20, 46);
    // The expected value rounds the z that the tilted quaternion itself reports, not the 46 it was
    // built from, so the test does not depend on the two being equal.
    const engine::Quaternion flat =
        engine::Quaternion::from_euler(0, 0, std::round(tilted.euler_angles().z / 90) * 90);
    EXPECT_LT(engine::Quaternion::angle(MathHelper::RoundRotation2D(tilted, 90), flat), 1e-2f);
}

} // namespace
