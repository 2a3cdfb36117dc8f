// Rigid bodies on the fixed step: pushes, explosions, gravity, and debris coming to rest on the
// ground plane.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "support/VectorExpect.h"

namespace {

using namespace engine;

// The fixture's world uses this as its fixed step too, so a frame of kStep seconds advances
// physics by one step, 50 to the simulated second.
constexpr float kStep = 0.02f;

// googletest builds a new fixture for each test, so every case starts with an empty world and
// default settings apart from the ground height. The helpers return references to components the
// scene owns; they are valid until the object is destroyed.
class PhysicsBody : public ::testing::Test {
protected:
    // The ground these cases were measured on: y = -0.5, as under a board's balls.
    PhysicsBody() { world.physics().settings().ground_height = -0.5f; }

    // A body with no collider: a particle at `p`.
    Rigidbody& particle_at(Vector3 p, float mass = 1.0f) {
        SceneObject& o = world.scene().create_object("Particle");
        o.transform().set_position(p);
        auto& body = o.add_component<Rigidbody>();
        body.mass = mass;
        return body;
    }
    // Angles are in degrees. The body keeps its default mass, so cases that depend on mass use
    // particle_at instead.
    Rigidbody& box_at(Vector3 p, Vector3 size, Vector3 euler = {}) {
        SceneObject& o = world.scene().create_object("Piece");
        o.transform().set_position(p);
        o.transform().set_euler_angles(euler);
        o.add_component<BoxCollider>().size = size;
        return o.add_component<Rigidbody>();
    }
    void run_seconds(float seconds) {
        // Rounded, not truncated: a quotient such as 0.2f / 0.02f can land just below 10 in float
        // and would lose a frame.
        const int frames = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < frames; ++i)
            world.run_frame(kStep);
    }
    // Leaves pushes as the only thing that changes a velocity, so expected values can be worked
    // out by hand. Both settings belong to this test's world and need no restoring.
    void without_gravity_or_ground() {
        world.physics().settings().gravity = Vector3::zero();
        world.physics().settings().ground_enabled = false;
    }

    World world{WorldSettings{.data_dir = {}, .fixed_delta = kStep}};
};

// A push of 10 on mass 2. A force is spread over the step and divided by mass: 10 * 0.02 / 2 =
// 0.1. An acceleration ignores mass: 0.2. An impulse divides by mass at once: 5. A velocity change
// is taken as it is: 10.
TEST_F(PhysicsBody, ForceModesTakeMassAndTimeAsTheirNamesSay) {
    without_gravity_or_ground();
    const struct {
        ForceMode mode;
        Vector3 at_once;    // velocity right after the push
        Vector3 after_step; // velocity after one fixed step
    } cases[] = {
        {ForceMode::force, {0, 0, 0}, {10 * kStep / 2, 0, 0}},
        {ForceMode::acceleration, {0, 0, 0}, {10 * kStep, 0, 0}},
        {ForceMode::impulse, {5, 0, 0}, {5, 0, 0}},
        {ForceMode::velocity_change, {10, 0, 0}, {10, 0, 0}},
    };
    for (const auto& c : cases) {
        Rigidbody& body = particle_at({0, 0, 0}, 2.0f);
        body.add_force({10, 0, 0}, c.mode);
        EXPECT_VEC_NEAR(body.velocity, c.at_once, 1e-5f);
        // Steps physics directly instead of through a frame, so exactly one fixed step runs
        // between the two checks.
        world.physics().step(kStep);
        EXPECT_VEC_NEAR(body.velocity, c.after_step, 1e-5f);
        // A pending push is spent on one step only.
        world.physics().step(kStep);
        EXPECT_VEC_NEAR(body.velocity, c.after_step, 1e-5f);
        // Removed at once so that the next case's body is alone in the scene; both would otherwise
        // stand at the origin.
        world.scene().destroy_immediate(body.object());
    }
}

TEST_F(PhysicsBody, ExplosionPushesAwayFromTheCentreAndFadesWithDistance) {
    without_gravity_or_ground();
    // Strength falls off linearly as 1 - distance / radius. At distance 1 of 4 that is 0.75 * 8 /
    // 2 = 3. The upward modifier of 1 lowers the centre only for the direction, giving (1, 1, 0) /
    // sqrt(2), while the distance still counts from the real centre, so the speed stays 3. A
    // radius of 0 turns the falloff off: 8 / 2 = 4. At the centre there is no direction to take,
    // so the push goes up at full strength.
    const struct {
        const char* what;
        Vector3 body;
        float radius;
        float upward_modifier;
        Vector3 velocity; // after an impulse of strength 8 on mass 2
    } cases[] = {
        {"a quarter of the radius away", {1, 0, 0}, 4, 0, {3, 0, 0}},
        {"half the radius away, diagonal", {0, 2 * 0.6f, 2 * 0.8f}, 4, 0, {0, 2 * 0.6f, 2 * 0.8f}},
        {"at the radius", {4, 0, 0}, 4, 0, {0, 0, 0}},
        {"beyond the radius", {0, 0, -6}, 4, 0, {0, 0, 0}},
        {"no radius: everywhere at full strength", {0, 0, -6}, 0, 0, {0, 0, -4}},
        {"upward modifier tilts the push up", {1, 0, 0}, 4, 1, Vector3{3, 3, 0} / std::sqrt(2.0f)},
        {"at the centre: straight up", {0, 0, 0}, 4, 0, {0, 4, 0}},
    };
    for (const auto& c : cases) {
        Rigidbody& body = particle_at(c.body, 2.0f);
        // Impulse mode changes the velocity inside the call, so no step is needed before the
        // check.
        body.add_explosion_force(8, {0, 0, 0}, c.radius, c.upward_modifier, ForceMode::impulse);
        EXPECT_VEC_NEAR(body.velocity, c.velocity, 1e-4f);
        if (::testing::Test::HasFailure())
            ADD_FAILURE() << c.what;
        world.scene().destroy_immediate(body.object());
    }
}

TEST_F(PhysicsBody, ExplosionDistanceIsMeasuredToTheBodysBounds) {
    without_gravity_or_ground();
    // A unit box whose near face is 1 from the centre: three quarters of the strength.
    Rigidbody& body = box_at({1.5f, 0, 0}, {1, 1, 1});
    // The box spans x from 1 to 2, so the distance is 1 and not 1.5: (1 - 1/4) * 8 = 6. Measured
    // to its middle it would be 5. Velocity change keeps mass out of the sum.
    body.add_explosion_force(8, {0, 0, 0}, 4, 0, ForceMode::velocity_change);
    EXPECT_VEC_NEAR(body.velocity, Vector3(6, 0, 0), 1e-4f);
    // Pushed through its centre, it does not spin; pushed off-centre, it does.
    EXPECT_VEC_NEAR(body.angular_velocity, Vector3::zero(), 1e-5f);
    // This box is centred on z = 3 and the blast is at z = 2.8. The nearest point of the box is
    // thus 0.2 to the side of its middle, which gives the push a lever arm.
    Rigidbody& offset = box_at({1.5f, 0, 3}, {1, 1, 1});
    offset.add_explosion_force(8, {0, 0, 2.8f}, 4, 0, ForceMode::velocity_change);
    EXPECT_GT(offset.angular_velocity.length(), 0.1f);
}

// A chest's pieces share the chest's pivot and keep their colliders off until the burst; the push
// still goes out through each piece's own middle.
TEST_F(PhysicsBody, ExplosionFindsAPiecesMiddleFromItsSwitchedOffCollider) {
    without_gravity_or_ground();
    SceneObject& piece = world.scene().create_object("Lid");
    auto& collider = piece.add_component<BoxCollider>();
    // The object's own position stays at the origin, which is also the blast's centre. Measured
    // from there the push would go straight up, as in the case at the centre; the collider's
    // offset is what gives it a direction.
    collider.center = {0, 0.4f, 0.3f};
    collider.size = {0.8f, 0.2f, 0.2f};
    collider.set_enabled(false);
    Rigidbody& body = piece.add_component<Rigidbody>();
    body.kinematic = true;

    // Released before the push, since a kinematic body drops pushes. The collider is still off at
    // this moment and is switched on only afterwards.
    body.kinematic = false;
    body.add_explosion_force(8, {0, 0, 0}, 3, 0, ForceMode::velocity_change);
    collider.set_enabled(true);
    // The offset (0, 0.4, 0.3) has length 0.5, so its direction is (0, 0.8, 0.6).
    EXPECT_VEC_NEAR(body.velocity.normalized(), Vector3(0, 0.8f, 0.6f), 1e-4f);
    EXPECT_VEC_NEAR(body.world_center_of_mass(), Vector3(0, 0.4f, 0.3f), 1e-5f);
}

TEST_F(PhysicsBody, DefaultForceModeExplosionActsOnTheNextFixedStep) {
    without_gravity_or_ground();
    // The chest's burst: strength 8, radius 3, centred half a unit above the chest.
    Rigidbody& piece = box_at({0.3f, 0.2f, 0}, {0.4f, 0.4f, 0.4f});
    piece.add_explosion_force(8, {0, 0.5f, 0}, 3);
    // The default mode stores the push, so the velocity is still exactly zero until a step has
    // run.
    EXPECT_EQ(piece.velocity, Vector3::zero());
    world.run_frame(kStep);
    EXPECT_GT(piece.velocity.x, 0.0f);
    EXPECT_LT(piece.velocity.y, 0.0f); // the centre is above the piece
    // Piece and blast share z = 0, so nothing may appear on that axis, not even a rounding error.
    EXPECT_EQ(piece.velocity.z, 0.0f);
}

TEST_F(PhysicsBody, FallsUnderGravityOnTheFixedStep) {
    world.physics().settings().ground_enabled = false;
    Rigidbody& body = particle_at({0, 10, 0});
    // Fifty steps. Velocity is updated before position, so the fall is 9.81 * 0.02 * 0.02 * (50 *
    // 51 / 2), about 5.003, against the exact 4.905. The difference of about 0.098 is within the
    // 0.196 allowed below.
    run_seconds(1.0f);
    EXPECT_NEAR(body.velocity.y, -9.81f, 1e-3f);
    // Semi-implicit steps land within a step's worth of the exact fall.
    EXPECT_NEAR(body.transform().position().y, 10 - 0.5f * 9.81f, 9.81f * kStep);

    Rigidbody& floating = particle_at({0, 10, 0});
    floating.use_gravity = false;
    run_seconds(1.0f);
    EXPECT_EQ(floating.transform().position(), Vector3(0, 10, 0));
}

// Tries a stored force, an instant velocity change and an explosion, each of which would show if
// it were kept. The comparisons are exact, because the body must not be touched at all.
TEST_F(PhysicsBody, KinematicBodiesAreNotMovedOrPushed) {
    Rigidbody& body = box_at({0, 3, 0}, {1, 1, 1});
    body.kinematic = true;
    body.add_force({100, 0, 0});
    body.add_force({0, 0, 5}, ForceMode::velocity_change);
    body.add_explosion_force(50, {0, 2, 0}, 5, 0, ForceMode::impulse);
    run_seconds(1.0f);
    EXPECT_EQ(body.transform().position(), Vector3(0, 3, 0));
    EXPECT_EQ(body.velocity, Vector3::zero());

    // Released, it falls, and carries nothing of the pushes it was given while kinematic.
    body.kinematic = false;
    // Ten steps, a fall of roughly 0.2, so the box is still well above the ground. A kept force
    // would show in x and a kept velocity change in z.
    run_seconds(0.2f);
    EXPECT_EQ(body.transform().position().x, 0.0f);
    EXPECT_EQ(body.transform().position().z, 0.0f);
    EXPECT_LT(body.transform().position().y, 3.0f);
}

TEST_F(PhysicsBody, DroppedBoxBouncesALittleAndComesToRestOnTheGround) {
    Rigidbody& body = box_at({0, 3, 0}, {0.5f, 0.5f, 0.5f});
    // The starting values lie outside the range the box can reach, so the first sample replaces
    // each of them.
    float lowest = 10;
    float highest_after_bounce = -10;
    bool bounced = false;
    // Five simulated seconds: time enough to fall, bounce and go to sleep.
    for (int i = 0; i < 250; ++i) {
        world.run_frame(kStep);
        const float y = body.world_bounds().min.y;
        // The first upward velocity marks the bounce. From that frame on samples count towards the
        // highest point and no longer towards the lowest, so the initial height of the drop never
        // enters the maximum.
        if (!bounced && body.velocity.y > 0)
            bounced = true;
        if (!bounced)
            lowest = std::min(lowest, y);
        if (bounced)
            highest_after_bounce = std::max(highest_after_bounce, y);
    }
    EXPECT_TRUE(bounced);
    EXPECT_NEAR(lowest, -0.5f, 1e-3f);       // never sinks into the ground
    EXPECT_GT(highest_after_bounce, -0.45f); // a visible bounce
    EXPECT_LT(highest_after_bounce, 0.0f);   // but a small one
    // Sleeping must also clear the velocity to exactly zero, not merely to something small.
    EXPECT_TRUE(body.sleeping());
    EXPECT_EQ(body.velocity, Vector3::zero());
    EXPECT_NEAR(body.world_bounds().min.y, -0.5f, 1e-3f);
}

TEST_F(PhysicsBody, DebrisFliesApartAndSettlesFlatOnTheGround) {
    // A chest's worth of pieces, pushed apart as it bursts.
    std::vector<Rigidbody*> pieces;
    const Vector3 sizes[] = {{0.6f, 0.1f, 0.4f}, {0.3f, 0.3f, 0.3f},  {0.5f, 0.2f, 0.2f},
                             {0.2f, 0.4f, 0.1f}, {0.4f, 0.4f, 0.05f}, {0.25f, 0.15f, 0.35f}};
    int k = 0;
    for (const Vector3 size : sizes) {
        // The index serves as an angle in radians around a small circle, as a height in tenths and
        // as a tilt in degrees, so no two pieces start in the same pose.
        const float a = static_cast<float>(k++);
        pieces.push_back(
            &box_at({0.2f * std::cos(a), 0.1f * a, 0.2f * std::sin(a)}, size, {10 * a, 25 * a, 5 * a}));
    }
    // No mode is given, so the push acts during the next step only: 300 * 0.02 = 6 before falloff.
    // The centre lies below the pieces and the modifier adds lift.
    for (Rigidbody* p : pieces)
        p->add_explosion_force(300, {0, -0.2f, 0}, 3, 0.5f);
    world.run_frame(kStep);
    for (Rigidbody* p : pieces)
        EXPECT_GT(p->velocity.length(), 1.0f);

    run_seconds(6.0f);
    for (Rigidbody* p : pieces) {
        SCOPED_TRACE(p->object().name());
        EXPECT_TRUE(p->sleeping());
        EXPECT_EQ(p->velocity, Vector3::zero());
        EXPECT_EQ(p->angular_velocity, Vector3::zero());
        const Aabb bounds = p->world_bounds();
        EXPECT_NEAR(bounds.min.y, -0.5f, 2e-3f);
        // Lying on a face: one of its own axes points up, so its height is one of its sides.
        const Vector3 s = p->object().find_component<BoxCollider>()->size;
        const float h = bounds.size().y;
        // A box standing on an edge or corner has a height that mixes several sides. Lying flat,
        // the 0.6 x 0.1 x 0.4 piece is 0.1 high, or 0.6 or 0.4 on another face, so the smallest of
        // the three differences has to be close to zero.
        EXPECT_NEAR(std::min({std::fabs(h - s.x), std::fabs(h - s.y), std::fabs(h - s.z)}), 0.0f, 0.02f)
            << "height " << h;
        // Flung apart, not all in one heap.
        EXPECT_GT(Vector3(bounds.center().x, 0, bounds.center().z).length(), 0.3f);
    }
}

TEST_F(PhysicsBody, RollingBallSlowsToAStop) {
    SceneObject& o = world.scene().create_object("Ball piece");
    o.add_component<SphereCollider>().radius = 0.25f;
    Rigidbody& body = o.add_component<Rigidbody>();
    o.transform().set_position({0, -0.25f, 0});
    // The ball starts touching the ground, its centre one radius above -0.5, with speed but no
    // spin. The checks want it to travel some way and then to sleep, not to be stopped at once or
    // to roll on for ever.
    body.velocity = {3, 0, 0};
    run_seconds(6.0f);
    EXPECT_TRUE(body.sleeping());
    EXPECT_NEAR(o.transform().position().y, -0.25f, 1e-3f);
    EXPECT_GT(o.transform().position().x, 0.3f);
}

TEST_F(PhysicsBody, ASleepingBodyWakesWhenPushedOrWhenItsGroundGoes) {
    Rigidbody& body = box_at({0, -0.25f, 0}, {0.5f, 0.5f, 0.5f});
    run_seconds(1.0f);
    ASSERT_TRUE(body.sleeping());

    // The body has to be awake as soon as the push is given, before any step; a sleeping one might
    // otherwise ignore the new velocity.
    body.add_force({0, 5, 0}, ForceMode::velocity_change);
    EXPECT_FALSE(body.sleeping());
    // Five steps at about 5 units per second lift the box by roughly 0.44, well clear of the -0.4
    // tested.
    run_seconds(0.1f);
    EXPECT_GT(body.world_bounds().min.y, -0.4f);
    run_seconds(3.0f);
    ASSERT_TRUE(body.sleeping());

    // Nothing touches the body here; only the setting changes. It has to notice by itself that its
    // support is gone and fall the remaining 1.5.
    world.physics().settings().ground_height = -2.0f;
    run_seconds(3.0f);
    EXPECT_NEAR(body.world_bounds().min.y, -2.0f, 1e-3f);
}

TEST_F(PhysicsBody, TheGroundHeightIsSettable) {
    world.physics().settings().ground_height = 1.5f;
    Rigidbody& body = box_at({2, 4, 1}, {1, 1, 1});
    run_seconds(4.0f);
    EXPECT_TRUE(body.sleeping());
    EXPECT_NEAR(body.world_bounds().min.y, 1.5f, 1e-3f);
}

// Covers the two ways to switch a body off, through the component and through its object. Gravity
// stays on, so in half a second either body would have fallen by more than 1.
TEST_F(PhysicsBody, DisabledBodiesAndInactiveObjectsAreNotStepped) {
    Rigidbody& disabled = particle_at({0, 2, 0});
    disabled.set_enabled(false);
    Rigidbody& hidden = particle_at({1, 2, 0});
    hidden.object().set_active(false);
    run_seconds(0.5f);
    EXPECT_EQ(disabled.transform().position(), Vector3(0, 2, 0));
    EXPECT_EQ(hidden.transform().position(), Vector3(1, 2, 0));
}

TEST(PhysicsBodyRuns, RepeatExactly) {
    // Builds its own world each time, so anything carried over between worlds, such as a static
    // cache or a counter, would make the second result differ.
    auto run = [] {
        World world{WorldSettings{.data_dir = {}, .fixed_delta = kStep}};
        std::vector<Rigidbody*> pieces;
        for (int i = 0; i < 4; ++i) {
            SceneObject& o = world.scene().create_object("Piece");
            o.transform().set_position({0.1f * static_cast<float>(i), 0.3f, 0.05f * static_cast<float>(i)});
            o.transform().set_euler_angles({15.0f * static_cast<float>(i), 40.0f * static_cast<float>(i), 0});
            o.add_component<BoxCollider>().size = {0.3f, 0.2f, 0.4f};
            pieces.push_back(&o.add_component<Rigidbody>());
        }
        for (Rigidbody* p : pieces)
            p->add_explosion_force(200, {0, 0, 0}, 3, 0.4f);
        // Frames of 1/60 second are shorter than the 0.02 step, so frames and steps do not line up
        // and the carrying over of leftover time is covered too.
        for (int i = 0; i < 120; ++i)
            world.run_frame(1.0f / 60);
        std::vector<float> out;
        for (Rigidbody* p : pieces) {
            const Vector3 pos = p->transform().position();
            const Quaternion q = p->transform().rotation();
            out.insert(out.end(), {pos.x, pos.y, pos.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    // Compares 28 floats, seven for each piece, with no tolerance. Contacts and spin amplify small
    // differences, so even a change in the order of operations between runs could show here.
    EXPECT_EQ(run(), run());
}

TEST(HingeJoint, CarriesItsConnectedBodyAsAHandle) {
    World world;
    SceneObject& door = world.scene().create_object("Door");
    SceneObject& frame = world.scene().create_object("Frame");
    auto& hinge = door.add_component<HingeJoint>();
    hinge.connected_body = &frame.add_component<Rigidbody>();
    EXPECT_TRUE(hinge.connected_body);
    // Destroys the object the joint points at, not the one that holds the joint, so the hinge
    // itself is still valid to read on the next line.
    world.scene().destroy(frame);
    EXPECT_FALSE(hinge.connected_body); // reads as none once the body is gone
}

} // namespace
