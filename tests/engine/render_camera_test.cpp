// The camera: screen points and rays against known values, round trips, the matrices the
// frontend draws with, and which camera counts as the main one.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/matrix4.h"
#include "engine/render/camera.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// Checks that a camera turns world points into pixels with a depth, and pixels into rays, in
// agreement with values worked out by hand and with its own view and projection matrices. The
// fixture's camera sits ten units above the ground on a 1080 by 1920 screen, so its expected
// pixels follow from plain trigonometry; other tests build their own world, one with a tilted
// camera under a parent. The screen size comes from the world. The rest covers Matrix4 inverses,
// the choice of main camera and settings outside the usable range.
WorldSettings with_screen(int width, int height) {
    WorldSettings settings;
    settings.screen = {width, height};
    return settings;
}

void expect_near(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The board camera of the game: ten units up, looking straight down, world forward as screen-up.
class TopDownCamera : public ::testing::Test {
protected:
    TopDownCamera() {
        SceneObject& o = world.scene().create_object("Camera");
        o.set_tag("MainCamera");
        o.transform().set_position({0, 10, 0});
        // A turn of 90 degrees about x takes forward from +z to -y and up from +y to +z, so a
        // larger world z lies higher on the screen.
        o.transform().set_euler_angles({90, 0, 0});
        camera = &o.add_component<Camera>();
    }
    World world{with_screen(1080, 1920)};
    // Points into the object owned by the world's scene, so it is valid only while world lives.
    Camera* camera = nullptr;
};

Vector3 hit_ground(const Ray& ray) {
    // Solves origin.y + t * direction.y = 0 for the ground plane y = 0. The ray must not run
    // level, or this divides by zero.
    const float t = -ray.origin.y / ray.direction.y;
    return ray.point_at(t);
}

TEST_F(TopDownCamera, TheScreenCentreRayHitsTheOriginAndCornersSpanTheFieldOfView) {
    const Ray centre = camera->screen_point_to_ray({540, 960});
    expect_near(centre.direction, {0, -1, 0}, 1e-5f);
    expect_near(hit_ground(centre), {0, 0, 0});
    // Rays start on the near plane and not at the camera itself, so the origin is lower than 10 by
    // the near distance.
    EXPECT_NEAR(centre.origin.y, 10.0f - camera->near_clip(), 1e-4f);

    // Vertical half-angle 30 degrees at a height of 10: the top edge sees 10·tan 30 ahead, and the
    // right edge that times the aspect.
    const float half_height = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    expect_near(hit_ground(camera->screen_point_to_ray({540, 1920})), {0, 0, half_height});
    // The aspect is 1080 / 1920 = 0.5625, so the 5.774 units seen ahead become 3.248 to the side.
    expect_near(hit_ground(camera->screen_point_to_ray({1080, 960})), {half_height * 0.5625f, 0, 0});
    // Pixel (0, 0) is the bottom left corner: it lands at negative x and negative z.
    expect_near(hit_ground(camera->screen_point_to_ray({0, 0})), {-half_height * 0.5625f, 0, -half_height});
}

TEST_F(TopDownCamera, WorldPointsProjectToKnownPixelsAndBack) {
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // A point a units off the axis at depth d lies a / (d * t) of the way from the centre to the
    // edge. For {1, 0, 2} at depth 10 that is 2 / 5.774 = 0.346 upwards, so y is 960 + 332.6 =
    // 1292.6; sideways it is 1 / 3.248, so x is 706.3.
    const float t = std::tan(30.0f * 3.14159265f / 180.0f);
    const Case cases[] = {
        {{0, 0, 0}, {540, 960, 10}},
        {{1, 0, 2}, {540 + 540 * (1 / (10 * t * 0.5625f)), 960 + 960 * (2 / (10 * t)), 10}},
        {{0, 5, 0}, {540, 960, 5}},
        {{-2, -3, -1}, {540 - 540 * (2 / (13 * t * 0.5625f)), 960 - 960 * (1 / (13 * t)), 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
        const Vector3 s = camera->world_to_screen_point(c.world);
        expect_near(s, c.screen, 1e-2f);
        // The z of s is the depth along the view direction, and the way back needs it: a pixel
        // alone names only a ray.
        expect_near(camera->screen_to_world_point(s), c.world);
        // The ray through that pixel passes through the point.
        const Ray ray = camera->screen_point_to_ray({s.x, s.y});
        const Vector3 to_point = c.world - ray.origin;
        // The ray starts on the near plane, but that start lies on the line from the eye to the
        // point, so the direction is the same from either.
        expect_near(ray.direction, to_point.normalized(), 1e-4f);
    }
}

TEST_F(TopDownCamera, PointsBehindTheCameraHaveNegativeDepth) {
    // The camera is at height 10 and looks down, so a point at height 20 is ten units behind it.
    EXPECT_LT(camera->world_to_screen_point({0, 20, 0}).z, 0.0f);
    // Exactly in the camera plane: finite numbers, not a division by zero.
    const Vector3 s = camera->world_to_screen_point({1, 10, 0});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

TEST(Camera, RoundTripsForATiltedCameraOnAWideScreen) {
    World world{with_screen(1920, 1080)};
    SceneObject& rig = world.scene().create_object("Rig");
    rig.transform().set_position({3, 12, -7});
    rig.transform().set_euler_angles({55, 20, 0});
    // The camera gets its tilt from the rig and its place from both, so this fails if local values
    // are used where world ones are needed.
    SceneObject& o = world.scene().create_object("Camera", &rig.transform());
    o.transform().set_local_position({0, 1, -2});
    Camera& camera = o.add_component<Camera>();
    camera.set_field_of_view(40);

    for (const Vector2 pixel : {Vector2{0, 0}, Vector2{1919, 1079}, Vector2{300, 800}, Vector2{960, 540}}) {
        const Ray ray = camera.screen_point_to_ray(pixel);
        EXPECT_NEAR(ray.direction.length(), 1.0f, 1e-5f);
        // Each point on a pixel's ray projects back to that pixel, so the distance of 17 is
        // arbitrary as long as it is in front.
        const Vector3 p = ray.point_at(17.0f);
        const Vector3 back = camera.world_to_screen_point(p);
        EXPECT_NEAR(back.x, pixel.x, 0.05f);
        EXPECT_NEAR(back.y, pixel.y, 0.05f);
        EXPECT_GT(back.z, 0.0f);
    }
}

TEST(Camera, ViewAndProjectionMatricesAgreeWithWorldToScreenPoint) {
    World world{with_screen(1080, 1920)};
    SceneObject& o = world.scene().create_object("Camera");
    o.transform().set_position({1, 8, -6});
    o.transform().look_at({0, 0, 1});
    Camera& camera = o.add_component<Camera>();
    camera.set_clip_planes(0.5f, 100.0f);
    // The view matrix stands on the right because it is applied first: world to eye space, then
    // eye to clip space.
    const Matrix4 view_projection = camera.projection_matrix() * camera.view_matrix();

    for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{2, 0, 3}, Vector3{-3, 1, -1}}) {
        const Vector3 s = camera.world_to_screen_point(p);
        const Vector3 ndc = view_projection.transform_point(p);
        // The result runs from -1 to 1 across the screen, so 0 maps to (0 + 1) * 0.5 * 1080 = 540,
        // the middle column.
        EXPECT_NEAR((ndc.x + 1) * 0.5f * 1080, s.x, 0.05f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f * 1920, s.y, 0.05f);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
        // GL eye space looks down -z: depth in front of the camera is minus eye z.
        EXPECT_NEAR(-camera.view_matrix().transform_point(p).z, s.z, 1e-3f);
    }
    // The near and far planes land on the ends of the depth range.
    const Vector3 forward = o.transform().forward();
    EXPECT_NEAR(view_projection.transform_point(o.transform().position() + forward * 0.5f).z, -1.0f, 1e-4f);
    EXPECT_NEAR(view_projection.transform_point(o.transform().position() + forward * 100.0f).z, 1.0f, 1e-3f);
}

TEST(Matrix4, TrsInverseUndoesTheTransformAndSingularMatricesHaveNone) {
    const Matrix4 m = Matrix4::trs({1, 2, 3}, Quaternion::from_euler(10, 70, -30), {2, 0.5f, 3});
    const std::optional<Matrix4> inverse = m.inverse();
    ASSERT_TRUE(inverse.has_value());
    const Vector3 p{-4, 5, 0.25f};
    expect_near(inverse->transform_point(m.transform_point(p)), p, 1e-4f);
    const Matrix4 product = m * *inverse;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(product.at(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    // Agrees with the transform's own arithmetic and is stored column by column.
    expect_near(Matrix4::rotation(Quaternion::from_euler(0, 90, 0)).transform_direction({0, 0, 1}), {1, 0, 0},
                1e-6f);
    // Stored by columns, the translation is the fourth one, so its x is at index 3 * 4 + 0 = 12.
    EXPECT_EQ(Matrix4::translation({7, 8, 9}).data()[12], 7.0f);

    // A y scale of 0 flattens space, so different points share one image and no inverse exists.
    EXPECT_FALSE(Matrix4::scaling({1, 0, 1}).inverse().has_value());
}

TEST(Camera, TheMainCameraIsTheTaggedOneElseTheFirstEnabled) {
    World world;
    EXPECT_EQ(main_camera(), nullptr);
    Camera& first = world.scene().create_object("First").add_component<Camera>();
    SceneObject& tagged_object = world.scene().create_object("Tagged");
    tagged_object.set_tag("MainCamera");
    Camera& tagged = tagged_object.add_component<Camera>();
    // First was created earlier, so this shows that the tag wins over creation order.
    EXPECT_EQ(main_camera(), &tagged);

    // An inactive object takes its camera out of the choice even when tagged; below, disabling the
    // component does the same.
    tagged_object.set_active(false);
    EXPECT_EQ(main_camera(), &first);
    first.set_enabled(false);
    EXPECT_EQ(main_camera(), nullptr);
}

TEST(Camera, SettingsStayInARangeTheProjectionSurvives) {
    World world;
    Camera& camera = world.scene().create_object("Camera").add_component<Camera>();
    EXPECT_EQ(camera.field_of_view(), 60.0f);
    camera.set_field_of_view(400);
    // At 180 degrees the half-angle is 90, whose tangent has no finite value, so the setter must
    // stay below it.
    EXPECT_LT(camera.field_of_view(), 180.0f);
    // Negative and in reverse order: both planes must end up in front of the camera and apart,
    // since the projection divides by their difference.
    camera.set_clip_planes(-1, -5);
    EXPECT_GT(camera.near_clip(), 0.0f);
    EXPECT_GT(camera.far_clip(), camera.near_clip());
    // Width over height is now 0 / 0, which must not reach the results as a NaN.
    world.screen() = {0, 0};
    const Vector3 s = camera.world_to_screen_point({0, 0, 5});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    const Ray r = camera.screen_point_to_ray({0, 0});
    EXPECT_TRUE(std::isfinite(r.direction.x));
}

} // namespace
