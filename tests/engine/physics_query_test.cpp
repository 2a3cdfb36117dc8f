// Sphere casts, ray casts and overlaps against the scene's colliders, in the board's geometry:
// cells on whole numbers, unit walls, balls of radius 0.5 at y = 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "support/VectorExpect.h"

namespace {

using namespace engine;

constexpr int kWall = 3;
constexpr int kBall = 6;
constexpr int kFloor = 7;
constexpr int kProps = 8;
constexpr int kWater = 4;
constexpr float kTol = 1e-4f;

// The layers these tests name, in the slots the board uses.
const LayerTable& test_layers() {
    // Built once, on the first call, and then shared, so the returned reference stays valid. Names
    // missing here, such as "No Such Layer", add no bit to a mask.
    static const LayerTable table = [] {
        LayerTable t;
        t.set_name(kWall, "Wall");
        t.set_name(kWater, "Water");
        t.set_name(kBall, "Ball");
        t.set_name(kFloor, "Floor");
        t.set_name(kProps, "Props");
        return t;
    }();
    return table;
}

class PhysicsQuery : public ::testing::Test {
protected:
    // The box keeps its default size, and the distances expected in these tests count on that
    // being one unit per side. The returned reference lets a test compare the hit with this
    // collider or change it afterwards.
    BoxCollider& wall_at(Vector3 p, int layer = kWall, std::string name = "Wall") {
        SceneObject& o = world.scene().create_object(std::move(name));
        o.set_layer(layer);
        o.transform().set_position(p);
        return o.add_component<BoxCollider>();
    }
    SphereCollider& ball_at(Vector3 p, float radius = 0.5f) {
        SceneObject& o = world.scene().create_object("Ball");
        o.set_layer(kBall);
        o.transform().set_position(p);
        auto& c = o.add_component<SphereCollider>();
        c.radius = radius;
        return c;
    }
    Physics& physics() { return world.physics(); }
    // Holds bits 6 and 3 only, so colliders on the floor, props and water layers are invisible to
    // casts that use it. It is plain bits, tied to no world, and works for the extra worlds some
    // tests create.
    const LayerMask ball_and_wall = LayerMask::from_names({"Ball", "Wall"}, test_layers());

    World world;
};

// The moving ball casts from just ahead of its centre, inside its own collider; that collider is
// passed over and the first wall beyond it is met.
TEST_F(PhysicsQuery, SphereCastPassesOverAColliderItStartsInsideAndMeetsTheNext) {
    // The cast starts 0.2 from the middle of this ball of radius 0.5, well inside it.
    SphereCollider& self = ball_at({0, 0, 0});
    BoxCollider& wall = wall_at({3, 0, 0});

    const auto hit = physics().sphere_cast(Vector3{0.2f, 0, 0}, 0.1f, Vector3::right(), 20.0f, ball_and_wall);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), &wall);
    EXPECT_NE(hit->collider.get(), &self);
    // The sphere's center stops at 2.5 - 0.1 = 2.4, and having started at 0.2 it has gone 2.2. The
    // hit point is on the wall's face at 2.5, not at the center of the sphere.
    EXPECT_NEAR(hit->distance, 2.2f, kTol);
    EXPECT_VEC_NEAR(hit->point, Vector3(2.5f, 0, 0), kTol);
    EXPECT_VEC_NEAR(hit->normal, Vector3(-1, 0, 0), kTol);
    // The cell in front of the face that was met.
    EXPECT_EQ(std::nearbyint(hit->point.x - 0.5f), 2.0f);
}

// A direction switch's collider covers the cell the ball turns on; the cast from there starts
// inside it, behind its middle, and still goes on to the wall.
TEST_F(PhysicsQuery, SphereCastStartingInsideABoxBehindItsMiddlePassesOverIt) {
    // This box spans x from -0.1 to 0.9, so the start at 0.2 is inside it with the middle still
    // ahead. Moving towards the middle must not count as moving into the box.
    BoxCollider& under = wall_at({0.4f, 0, 0});
    BoxCollider& wall = wall_at({3, 0, 0});
    const auto hit = physics().sphere_cast(Vector3{0.2f, 0, 0}, 0.1f, Vector3::right(), 20.0f, ball_and_wall);
    ASSERT_TRUE(hit);
    EXPECT_NE(hit->collider.get(), &under);
    EXPECT_EQ(hit->collider.get(), &wall);
    EXPECT_NEAR(hit->distance, 2.2f, kTol);
}

TEST_F(PhysicsQuery, SphereCastAlongARowOfUnitWallsMeetsTheNearFaceOfTheFirst) {
    // A row of walls behind and ahead of the ball; only the ones ahead can be met.
    for (const float x : {-2.0f, 5.0f, 4.0f, 3.0f})
        wall_at({x, 0, 0});
    // The walls at 3, 4 and 5 share faces, and the nearest is created last, so neither touching
    // neighbours nor creation order may change the answer. Going the other way, the wall at -2 has
    // its face at -1.5 and is met after 1.4.
    const struct {
        Vector3 origin;
        float radius;
        Vector3 direction;
        float distance;
        Vector3 point;
    } cases[] = {
        {{0, 0, 0}, 0.5f, {1, 0, 0}, 2.0f, {2.5f, 0, 0}},
        {{0, 0, 0}, 0.1f, {1, 0, 0}, 2.4f, {2.5f, 0, 0}},
        {{0, 0, 0}, 0.0f, {1, 0, 0}, 2.5f, {2.5f, 0, 0}},
        {{0, 0, 0}, 0.1f, {5, 0, 0}, 2.4f, {2.5f, 0, 0}},       // the direction's length does not matter
        {{0, 0, 0.3f}, 0.1f, {1, 0, 0}, 2.4f, {2.5f, 0, 0.3f}}, // off the cell's centre line
        {{0, 0, 0}, 0.1f, {-1, 0, 0}, 1.4f, {-1.5f, 0, 0}},
        {{2.2f, 0, 0}, 0.1f, {1, 0, 0}, 0.2f, {2.5f, 0, 0}}, // a ball already against the wall
    };
    for (const auto& c : cases) {
        const auto hit = physics().sphere_cast(c.origin, c.radius, c.direction, 20.0f, ball_and_wall);
        ASSERT_TRUE(hit) << "radius " << c.radius << " from x " << c.origin.x;
        EXPECT_NEAR(hit->distance, c.distance, kTol) << "radius " << c.radius << " from x " << c.origin.x;
        EXPECT_VEC_NEAR(hit->point, c.point, kTol);
    }
}

TEST_F(PhysicsQuery, SphereCastMeetsABallInTheWayAtItsSurface) {
    ball_at({0, 0, 0});
    // Its surface starts at z = 1.5, so the sphere's center stops at 1.4, which is 1.2 from the
    // start at 0.2. The wall at z = 4 is there to be hidden behind it.
    SphereCollider& other = ball_at({0, 0, 2});
    wall_at({0, 0, 4});
    const auto hit =
        physics().sphere_cast(Vector3{0, 0, 0.2f}, 0.1f, Vector3::forward(), 20.0f, ball_and_wall);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), &other);
    EXPECT_NEAR(hit->distance, 1.2f, kTol);
    EXPECT_VEC_NEAR(hit->point, Vector3(0, 0, 1.5f), kTol);
    EXPECT_VEC_NEAR(hit->normal, Vector3(0, 0, -1), kTol);
}

TEST_F(PhysicsQuery, TheNearestColliderIsMetWhateverTheCreationOrder) {
    // Created from the farthest to the nearest, so taking the first collider found would give the
    // wrong one. Switching off the nearest must then bring up the ball in the middle, not the far
    // wall.
    BoxCollider& far = wall_at({6, 0, 0});
    SphereCollider& mid = ball_at({4, 0, 0});
    BoxCollider& near = wall_at({2, 0, 0});
    auto hit = physics().sphere_cast(Vector3{0, 0, 0}, 0.1f, Vector3::right(), 20.0f, ball_and_wall);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), &near);

    near.set_enabled(false);
    hit = physics().sphere_cast(Vector3{0, 0, 0}, 0.1f, Vector3::right(), 20.0f, ball_and_wall);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), &mid);
    EXPECT_NE(hit->collider.get(), &far);
}

TEST_F(PhysicsQuery, EqualDistancesGoToTheOlderCollider) {
    BoxCollider& first = wall_at({3, 0, 0});
    // An exact copy in the same place: both give the same distance, so only age can decide between
    // them.
    wall_at({3, 0, 0});
    const auto hit = physics().sphere_cast(Vector3{0, 0, 0}, 0.1f, Vector3::right(), 20.0f, ball_and_wall);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), &first);
}

TEST_F(PhysicsQuery, OnlyLayersInTheMaskAreMet) {
    wall_at({2, 0, 0}, kProps, "Chest"); // chests lie outside the ball's mask: it slides through them
    wall_at({3, 0, 0}, kFloor, "Floor");
    BoxCollider& wall = wall_at({4, 0, 0}, kWall);
    auto hit = physics().sphere_cast(Vector3{0, 0, 0}, 0.1f, Vector3::right(), 20.0f, ball_and_wall);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), &wall);

    // Two ways to meet nothing: a mask with a layer that no collider here uses, and a mask with no
    // bits at all.
    EXPECT_FALSE(physics().sphere_cast(Vector3{0, 0, 0}, 0.1f, Vector3::right(), 20.0f,
                                       LayerMask::from_names({"Water", "No Such Layer"}, test_layers())));
    EXPECT_FALSE(
        physics().sphere_cast(Vector3{0, 0, 0}, 0.1f, Vector3::right(), 20.0f, LayerMask::nothing()));
}

// The boxes at x = 2, 3, 4 and 5 are each taken out in a different way, and all lie nearer than
// the live one at 6. Meeting that last one shows that all four were passed over in a single cast.
TEST_F(PhysicsQuery, DisabledInactiveAndDestroyedCollidersAreNotMet) {
    BoxCollider& disabled = wall_at({2, 0, 0});
    disabled.set_enabled(false);
    BoxCollider& inactive = wall_at({3, 0, 0});
    inactive.object().set_active(false);
    SceneObject& parent = world.scene().create_object("Parent");
    SceneObject& child = world.scene().create_object("Child", &parent.transform());
    child.set_layer(kWall);
    child.transform().set_position({4, 0, 0});
    child.add_component<BoxCollider>();
    parent.set_active(false); // an inactive parent takes its children with it
    BoxCollider& destroyed = wall_at({5, 0, 0});
    world.scene().destroy(destroyed.object()); // takes effect at the end of the frame, but is gone at once
    BoxCollider& last = wall_at({6, 0, 0});

    const auto hit = physics().sphere_cast(Vector3{0, 0, 0}, 0.1f, Vector3::right(), 20.0f, ball_and_wall);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), &last);

    // Switching a collider back on is enough for it to be met again, and as the nearest it wins at
    // once.
    disabled.set_enabled(true);
    EXPECT_EQ(
        physics().sphere_cast(Vector3{0, 0, 0}, 0.1f, Vector3::right(), 20.0f, ball_and_wall)->collider.get(),
        &disabled);
}

TEST_F(PhysicsQuery, NothingWithinReachOrNoDirectionMeetsNothing) {
    // The near face is at 24.5, so a sphere of radius 0.1 has to travel 24.4. A reach of 20 falls
    // short, while a reach of 24.4 just gets there.
    wall_at({25, 0, 0});
    EXPECT_FALSE(physics().sphere_cast(Vector3{0, 0, 0}, 0.1f, Vector3::right(), 20.0f, ball_and_wall));
    EXPECT_TRUE(physics().sphere_cast(Vector3{0, 0, 0}, 0.1f, Vector3::right(), 24.4f, ball_and_wall));
    // A zero direction, a negative reach and a NaN coordinate each have to give no hit. NaN needs
    // care because ordinary comparisons with it are false, so a range check can let it through.
    EXPECT_FALSE(physics().sphere_cast(Vector3{0, 0, 0}, 0.1f, Vector3::zero(), 20.0f, ball_and_wall));
    EXPECT_FALSE(physics().sphere_cast(Vector3{0, 0, 0}, 0.1f, Vector3::right(), -1.0f, ball_and_wall));
    EXPECT_FALSE(physics().sphere_cast(Vector3{0, NAN, 0}, 0.1f, Vector3::right(), 20.0f, ball_and_wall));
    EXPECT_TRUE(physics().raycast(Vector3{0, 0, 0}, Vector3::right(), Physics::unlimited, ball_and_wall));
}

// A sphere that only touches a face does not count as starting inside, so the box is not passed
// over. The direction decides: moving in meets it at distance 0, while moving away or sliding
// along the face meets nothing.
TEST_F(PhysicsQuery, ASphereStartingAgainstAFaceMeetsItOnlyWhenMovingIn) {
    BoxCollider& wall = wall_at({3, 0, 0});
    // Touching the face x = 2.5 exactly.
    const auto into =
        physics().sphere_cast(Vector3{2.4f, 0, 0}, 0.1f, Vector3::right(), 20.0f, ball_and_wall);
    ASSERT_TRUE(into);
    EXPECT_EQ(into->collider.get(), &wall);
    EXPECT_NEAR(into->distance, 0.0f, kTol);
    EXPECT_FALSE(physics().sphere_cast(Vector3{2.4f, 0, 0}, 0.1f, Vector3::left(), 20.0f, ball_and_wall));
    EXPECT_FALSE(physics().sphere_cast(Vector3{2.4f, 0, 0}, 0.1f, Vector3::forward(), 20.0f, ball_and_wall));
}

TEST_F(PhysicsQuery, SphereCastAcrossAnEdgeTouchesTheRoundedCorner) {
    wall_at({3, 0, 0});
    // The swept sphere's centre passes 0.05 outside the wall's side face z = 0.5: it clips the
    // vertical edge (2.5, y, 0.5) when its centre is 0.1 from it.
    const auto hit =
        physics().sphere_cast(Vector3{0, 0, 0.55f}, 0.1f, Vector3::right(), 20.0f, ball_and_wall);
    ASSERT_TRUE(hit);
    // By Pythagoras the center is still sqrt(0.01 - 0.0025) = 0.0866 short of the edge in x when
    // it comes within 0.1 of it, so the distance is 2.4134. A box merely grown by the radius, with
    // square edges, would give 2.4, which the tolerance tells apart.
    const float dx = std::sqrt(0.1f * 0.1f - 0.05f * 0.05f);
    EXPECT_NEAR(hit->distance, 2.5f - dx, kTol);
    EXPECT_VEC_NEAR(hit->point, Vector3(2.5f, 0, 0.5f), kTol);
    EXPECT_VEC_NEAR(hit->normal, Vector3(-dx, 0, 0.05f) / 0.1f, kTol);

    // A corner: 0.05 outside in both y and z.
    const auto corner =
        physics().sphere_cast(Vector3{0, 0.55f, 0.55f}, 0.1f, Vector3::right(), 20.0f, ball_and_wall);
    ASSERT_TRUE(corner);
    // Two offsets of 0.05 leave sqrt(0.01 - 0.005) = 0.0707 for x, so the corner is met later than
    // the edge, at 2.4293.
    EXPECT_NEAR(corner->distance, 2.5f - std::sqrt(0.01f - 2 * 0.0025f), kTol);
    EXPECT_VEC_NEAR(corner->point, Vector3(2.5f, 0.5f, 0.5f), kTol);

    // Here the center passes 0.11 from the side face, more than the radius, so the sphere goes by.
    EXPECT_FALSE(physics().sphere_cast(Vector3{0, 0, 0.61f}, 0.1f, Vector3::right(), 20.0f, ball_and_wall));
}

TEST_F(PhysicsQuery, BoxesAreMetTurnedAndScaledWithTheirObject) {
    const float half_diagonal = std::sqrt(0.5f);
    // Center and size are in the object's own space, so turning and scaling apply to both. In
    // "scaled offset centre" the offset 0.25 doubles to 0.5 and the half width to 1, which puts
    // the face at 3.5 - 1 = 2.5. In "yaw 180" the offset 0.5 points back towards the cast, so the
    // middle is at 2.5 and the face at 2.0.
    const struct {
        const char* what;
        Vector3 euler;
        Vector3 scale;
        Vector3 center;
        Vector3 size;
        float distance;
        Vector3 point;
        Vector3 normal;
    } cases[] = {
        {"plain", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 2.4f, {2.5f, 0, 0}, {-1, 0, 0}},
        {"yaw 90", {0, 90, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 2}, 1.9f, {2.0f, 0, 0}, {-1, 0, 0}},
        {"yaw 45, edge first",
         {0, 45, 0},
         {1, 1, 1},
         {0, 0, 0},
         {1, 1, 1},
         3.0f - half_diagonal - 0.1f,
         {3.0f - half_diagonal, 0, 0},
         {-1, 0, 0}},
        {"yaw 180", {0, 180, 0}, {1, 1, 1}, {0.5f, 0, 0}, {1, 1, 1}, 1.9f, {2.0f, 0, 0}, {-1, 0, 0}},
        {"scaled", {0, 0, 0}, {2, 1, 1}, {0, 0, 0}, {1, 1, 1}, 1.9f, {2.0f, 0, 0}, {-1, 0, 0}},
        {"scaled offset centre",
         {0, 0, 0},
         {2, 1, 1},
         {0.25f, 0, 0},
         {1, 1, 1},
         2.4f,
         {2.5f, 0, 0},
         {-1, 0, 0}},
        {"pitched 90", {90, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 2}, 2.4f, {2.5f, 0, 0}, {-1, 0, 0}},
        {"rolled 90", {0, 0, 90}, {1, 1, 1}, {0, 0, 0}, {1, 2, 1}, 1.9f, {2.0f, 0, 0}, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        // A world for each row keeps the boxes of earlier rows out of the way.
        World fresh;
        SceneObject& o = fresh.scene().create_object("Wall");
        o.set_layer(kWall);
        o.transform().set_position({3, 0, 0});
        o.transform().set_euler_angles(c.euler);
        o.transform().set_local_scale(c.scale);
        auto& box = o.add_component<BoxCollider>();
        box.center = c.center;
        box.size = c.size;
        const auto hit =
            fresh.physics().sphere_cast(Vector3{0, 0, 0}, 0.1f, Vector3::right(), 20.0f, ball_and_wall);
        ASSERT_TRUE(hit) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, kTol) << c.what;
        EXPECT_VEC_NEAR(hit->point, c.point, kTol);
        EXPECT_VEC_NEAR(hit->normal, c.normal, kTol);
    }
}

TEST_F(PhysicsQuery, BoxesFollowAParentThatTurnsAndMoves) {
    SceneObject& board = world.scene().create_object("Board");
    board.transform().set_position({0, 0, 10});
    board.transform().set_euler_angles({0, 90, 0}); // the board's +z now points along world +x
    SceneObject& w = world.scene().create_object("Wall", &board.transform());
    w.set_layer(kWall);
    w.transform().set_local_position({0, 0, 3});
    BoxCollider& box = w.add_component<BoxCollider>();
    // The local offset (0, 0, 3) turns into (3, 0, 0) and is added to the board's position.
    // Checking the bounds before the cast shows whether a failure lies in the placement or in the
    // query.
    EXPECT_VEC_NEAR(box.world_bounds().center(), Vector3(3, 0, 10), kTol);
    const auto hit = physics().sphere_cast(Vector3{0, 0, 10}, 0.1f, Vector3::right(), 20.0f, ball_and_wall);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.4f, kTol);
}

TEST_F(PhysicsQuery, CapsulesAreMetOnTheirSidesAndRoundEnds) {
    // The height of 2 includes both round ends, so with radius 0.5 the straight part reaches 0.5
    // to either side of the middle. A cast 0.8 up passes 0.3 above the center of the top end; the
    // radii add up to 0.6, so the distance is 3 - sqrt(0.36 - 0.09) = 2.4804.
    const struct {
        const char* what;
        CapsuleAxis axis;
        Vector3 origin;
        float distance;
        Vector3 point;
    } cases[] = {
        {"upright, side", CapsuleAxis::y, {0, 0, 0}, 2.4f, {2.5f, 0, 0}},
        {"upright, round top", CapsuleAxis::y, {0, 0.8f, 0}, 3.0f - std::sqrt(0.36f - 0.09f), {0, 0, 0}},
        {"lying along x, end first", CapsuleAxis::x, {0, 0, 0}, 1.9f, {2.0f, 0, 0}},
        {"lying along z, side", CapsuleAxis::z, {0, 0, 0.4f}, 2.4f, {2.5f, 0, 0.4f}},
        {"lying along z, round end",
         CapsuleAxis::z,
         {0, 0, 0.9f},
         3.0f - std::sqrt(0.36f - 0.16f),
         {0, 0, 0}},
    };
    for (const auto& c : cases) {
        World fresh;
        SceneObject& o = fresh.scene().create_object("Obstacle");
        o.set_layer(kWall);
        o.transform().set_position({3, 0, 0});
        auto& capsule = o.add_component<CapsuleCollider>();
        capsule.radius = 0.5f;
        capsule.height = 2.0f;
        capsule.axis = c.axis;
        const auto hit = fresh.physics().sphere_cast(c.origin, 0.1f, Vector3::right(), 20.0f, ball_and_wall);
        ASSERT_TRUE(hit) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, kTol) << c.what;
        // A zero point in the table means that no point is given for the row; the two checks below
        // still tie the contact to the capsule and to the sphere.
        if (c.point != Vector3::zero())
            EXPECT_VEC_NEAR(hit->point, c.point, kTol);
        // The contact lies on the capsule's surface, 0.1 from the swept sphere's centre.
        EXPECT_NEAR(capsule.signed_distance(hit->point), 0.0f, kTol) << c.what;
        EXPECT_NEAR(Vector3::distance(hit->point, c.origin + Vector3::right() * hit->distance), 0.1f, kTol);
    }
}

TEST_F(PhysicsQuery, MeshCollidersAreMetAsTheirBounds) {
    SceneObject& o = world.scene().create_object("Piece");
    o.set_layer(kWall);
    o.transform().set_position({3, 0, 0});
    auto& mesh = o.add_component<MeshCollider>();
    // The bounds are shifted by 0.25 and 0.5 wide, so they span x from 3.0 to 3.5 and the sphere
    // stops after 2.9. A unit box around the object would give 2.4 instead.
    mesh.bounds_center = {0.25f, 0, 0};
    mesh.bounds_size = {0.5f, 1, 1};
    const auto hit = physics().sphere_cast(Vector3{0, 0, 0}, 0.1f, Vector3::right(), 20.0f, ball_and_wall);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.9f, kTol);
}

// The coin counter's target: a ray from the camera onto the floor.
TEST_F(PhysicsQuery, RayFromAboveMeetsTheTopOfTheFloor) {
    SceneObject& floor = world.scene().create_object("Floor");
    floor.set_layer(kFloor);
    floor.transform().set_position({2, -0.5f, 3});
    auto& box = floor.add_component<BoxCollider>();
    // The top of the floor is at -0.5 + 0.1 = -0.4, and it covers x from -2.5 to 6.5 and z from
    // -3.5 to 9.5. The point aimed at, (4, -0.4, 6), is therefore on its top face.
    box.size = {9, 0.2f, 13};
    wall_at({2, 0, 3}); // a wall above the floor on another layer is not in the way

    const LayerMask floor_only = LayerMask::from_names({"Floor"}, test_layers());
    const Vector3 camera{2, 12, -4};
    const Vector3 aim = Vector3{4, -0.4f, 6} - camera;
    const auto hit = physics().raycast(Ray{camera, aim.normalized()}, Physics::unlimited, floor_only);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), &box);
    EXPECT_NEAR(hit->point.y, -0.4f, kTol);
    // The ray is about 16 units long, so rounding weighs more here and the tolerance is ten times
    // wider.
    EXPECT_VEC_NEAR(hit->point, Vector3(4, -0.4f, 6), 1e-3f);
    EXPECT_NEAR(hit->distance, aim.length(), 1e-3f);
    EXPECT_VEC_NEAR(hit->normal, Vector3::up(), kTol);

    // Off the floor's edge, or pointing away from it, there is nothing.
    EXPECT_FALSE(physics().raycast(camera, Vector3{30, -0.4f, 6} - camera, Physics::unlimited, floor_only));
    EXPECT_FALSE(physics().raycast(camera, Vector3::up(), Physics::unlimited, floor_only));
}

// A ray follows the same rules as a sphere of radius 0: the box around its start is passed over,
// and the next face at 2.5 is 2.3 away from 0.2. Starting on a face is touching, not being inside.
TEST_F(PhysicsQuery, RaysPassOverTheColliderTheyStartIn) {
    BoxCollider& start = wall_at({0, 0, 0});
    BoxCollider& next = wall_at({3, 0, 0});
    const auto hit = physics().raycast(Vector3{0.2f, 0.1f, 0}, Vector3::right(), 20.0f, ball_and_wall);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), &next);
    EXPECT_NE(hit->collider.get(), &start);
    EXPECT_NEAR(hit->distance, 2.3f, kTol);
    // From the face itself, pointing in, the face is met at once.
    const auto face = physics().raycast(Vector3{2.5f, 0, 0}, Vector3::right(), 20.0f, ball_and_wall);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->collider.get(), &next);
    EXPECT_NEAR(face->distance, 0.0f, kTol);
}

TEST_F(PhysicsQuery, OverlapSphereFindsWhatItReachesInCreationOrder) {
    // The ball and this wall are each 0.5 from the origin at their nearest, well within the radius
    // of 1. The ball is created first and so must come first in the result.
    SphereCollider& ball = ball_at({0, 0, 1});
    BoxCollider& wall = wall_at({1, 0, 0});
    wall_at({3, 0, 0});                   // out of reach
    wall_at({0, 0, -1}, kProps, "Chest"); // not in the mask
    wall_at({-1.6f, 0, 0});               // 0.1 beyond the sphere's reach of 1
    // The later query at z = 2 with radius 0.5 just reaches the ball's surface at z = 1.5, and
    // that contact alone must not be reported.
    const auto found = physics().overlap_sphere(Vector3{0, 0, 0}, 1.0f, ball_and_wall);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], &ball);
    EXPECT_EQ(found[1], &wall);
    // Touching is not overlapping.
    EXPECT_TRUE(physics().overlap_sphere(Vector3{0, 0, 2}, 0.5f, ball_and_wall).empty());
}

} // namespace
