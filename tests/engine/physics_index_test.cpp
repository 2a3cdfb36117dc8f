// The collider index answers exactly as testing every collider in creation order does: the same
// collider, distance, point and normal, bit for bit, while colliders move, turn, grow, switch off
// and on, change parent, layer or activity, and are destroyed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"

namespace {

using namespace engine;

// A shape counts as overlapping only when it is deeper than this. With radius 0.5, a collider
// 0.499995 away is merely touching and can be hit, while one 0.4999 away is overlapping. The index
// has to draw the line in the same place or the comparisons below fail at the border.
constexpr float kTouchingTolerance = 1e-5f;

// The plain way: every collider that takes part, in creation order, a strictly nearer hit winning.
std::optional<CastHit> every_collider_cast(Vector3 origin, float radius, Vector3 direction, float reach,
                                           LayerMask mask) {
    // Callers pass directions of any length; normalising makes the hit distances world units along
    // the path.
    const Vector3 unit = direction.normalized();
    std::optional<CastHit> best;
    for (Collider* c : world().scene().find_all<Collider>()) {
        // Colliders the sphere already overlaps at the start are passed over and do not count as a
        // hit at distance 0. This is what lets a cast begin inside a ball and find what lies
        // beyond it.
        if (!mask.contains(c->layer()) || c->signed_distance(origin) < radius - kTouchingTolerance)
            continue;
        // The best distance so far becomes the new reach, and the strict comparison below lets a
        // later collider win only when it is nearer. On a tie the one created first therefore
        // stays.
        const auto hit = c->sweep(origin, unit, radius, best ? best->distance : reach);
        if (hit && (!best || hit->distance < best->distance))
            best = CastHit{hit->point, hit->normal, hit->distance, Ref<Collider>(c)};
    }
    return best;
}

// The overlap test is the exact opposite of the start test in every_collider_cast. Results come in
// creation order and are compared as lists, so the index must return the same order too.
std::vector<Collider*> every_collider_overlap(Vector3 center, float radius, LayerMask mask) {
    std::vector<Collider*> out;
    for (Collider* c : world().scene().find_all<Collider>())
        if (mask.contains(c->layer()) && c->signed_distance(center) < radius - kTouchingTolerance)
            out.push_back(c);
    return out;
}

// Builds random scenes, changes them and compares each answer of the index with the plain walk
// above. All draws share one generator, so adding, removing or reordering a draw changes
// everything that follows it.
class PhysicsIndex : public ::testing::Test {
protected:
    float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); }
    // Both ends are included, so pick(0, 2) == 0 comes up one time in three.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
    Vector3 point(float half) { return {uniform(-half, half), uniform(-half, half), uniform(-half, half)}; }
    Vector3 direction() {
        // Draws again when the vector is very short, since its direction would be badly
        // conditioned. The result is not normalised, so casts must cope with other lengths.
        for (;;) {
            const Vector3 d = point(1.0f);
            if (d.length() > 0.1f)
                return d;
        }
    }
    // Now and then a board-like axis: casts along the grid are where ties and grazing happen.
    Vector3 cast_direction() {
        static const Vector3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}};
        return pick(0, 2) == 0 ? axes[pick(0, 4)] : direction();
    }

    SceneObject& random_object(Transform* parent) {
        // Layers 0 to 3 match the four mask bits drawn in expect_same_casts. Half of the objects
        // are turned and a third are scaled unevenly, which under a turned parent also brings in
        // skewed transforms.
        SceneObject& o = world.scene().create_object("Thing", parent);
        o.set_layer(pick(0, 3));
        o.transform().set_local_position(point(6.0f));
        if (pick(0, 1) == 0)
            o.transform().set_local_euler_angles({uniform(0, 360), uniform(0, 360), uniform(0, 360)});
        if (pick(0, 2) == 0)
            o.transform().set_local_scale({uniform(0.3f, 2), uniform(0.3f, 2), uniform(0.3f, 2)});
        return o;
    }

    void add_random_collider(SceneObject& o) {
        switch (pick(0, 3)) {
            case 0: {
                auto& box = o.add_component<BoxCollider>();
                box.size = {uniform(0.1f, 2), uniform(0.1f, 2), uniform(0.1f, 2)};
                // An off-centre box moves when its object merely turns or is scaled, which a bound
                // kept around the object's position would miss.
                if (pick(0, 2) == 0)
                    box.center = point(0.5f);
                break;
            }
            case 1:
                o.add_component<SphereCollider>().radius = uniform(0.05f, 1.0f);
                break;
            case 2: {
                auto& capsule = o.add_component<CapsuleCollider>();
                capsule.radius = uniform(0.05f, 0.6f);
                capsule.height = uniform(0.1f, 3.0f);
                // Relies on the axis values being numbered 0 to 2.
                capsule.axis = static_cast<CapsuleAxis>(pick(0, 2));
                break;
            }
            default: {
                auto& mesh = o.add_component<MeshCollider>();
                mesh.bounds_size = {uniform(0.1f, 2), uniform(0.1f, 2), uniform(0.1f, 2)};
                break;
            }
        }
    }

    // A scene of groups (parents that move whole subtrees) with colliders in and under them, and a
    // row of unit walls on whole numbers with twin walls, so equal distances happen.
    void build_scene(int groups) {
        for (int g = 0; g < groups; ++g) {
            SceneObject& parent = random_object(nullptr);
            // Group parents carry no collider themselves. They are kept apart from the things so
            // that later changes can move a whole group through its parent alone.
            parents.push_back(&parent.transform());
            for (int i = pick(1, 6); i > 0; --i) {
                SceneObject& o = random_object(&parent.transform());
                add_random_collider(o);
                things.push_back(&o);
            }
        }
        // Six places, from -5 to 5 in steps of 2, with two identical walls in each. A cast that
        // meets one meets its twin at the same distance, so the tie rule is put to the test.
        for (int x = -5; x <= 5; x += 2)
            for (int twin = 0; twin < 2; ++twin) {
                SceneObject& wall = world.scene().create_object("Wall");
                wall.set_layer(1);
                wall.transform().set_position({static_cast<float>(x), 0, 7});
                wall.add_component<BoxCollider>();
                things.push_back(&wall);
            }
    }

    // Makes one random change, through the ordinary scene calls and without telling the physics
    // side. A change may come to nothing, as when a resize draws an object with a mesh collider;
    // that only makes the round weaker, not wrong.
    void change_something() {
        SceneObject& o = *things[static_cast<size_t>(pick(0, static_cast<int>(things.size()) - 1))];
        Transform& parent = *parents[static_cast<size_t>(pick(0, static_cast<int>(parents.size()) - 1))];
        switch (pick(0, 9)) {
            case 0:
                o.transform().set_local_position(point(6.0f));
                break;
            case 1:
                // Moves only the parent. The colliders below it change place in the world although
                // their local transforms stay untouched.
                parent.set_position(point(4.0f));
                break;
            case 2:
                parent.set_euler_angles({uniform(0, 360), uniform(0, 360), uniform(0, 360)});
                break;
            case 3:
                parent.set_local_scale({uniform(0.5f, 1.5f), uniform(0.5f, 1.5f), uniform(0.5f, 1.5f)});
                break;
            case 4:
                if (Collider* c = o.find_component<Collider>())
                    c->set_enabled(!c->enabled());
                break;
            case 5:
                o.set_active(!o.active_self());
                break;
            case 6:
                // Parents are root objects and are never given a parent, so no loop can arise. The
                // two draws are arguments of one call, whose order of evaluation the language
                // leaves open, so the same seed may give another run with another compiler.
                o.transform().set_parent(pick(0, 1) == 0 ? &parent : nullptr, pick(0, 1) == 0);
                break;
            case 7:
                o.set_layer(pick(0, 3));
                break;
            case 8:
                // Shapes are changed by writing to the component's members directly, so the index
                // has to notice the new size by the next query.
                if (auto* box = o.find_component<BoxCollider>())
                    box->size = {uniform(0.1f, 3), uniform(0.1f, 3), uniform(0.1f, 3)};
                else if (auto* sphere = o.find_component<SphereCollider>())
                    sphere->radius = uniform(0.05f, 1.5f);
                else if (auto* capsule = o.find_component<CapsuleCollider>())
                    capsule->height = uniform(0.1f, 4.0f);
                break;
            default: {
                // Colliders made late are the youngest in creation order, so on equal distances
                // they must lose to older ones wherever the index stores them.
                SceneObject& fresh = random_object(pick(0, 1) == 0 ? &parent : nullptr);
                add_random_collider(fresh);
                things.push_back(&fresh);
                break;
            }
        }
    }

    // Needs at least one entry in things, and each of them alive, because targets are drawn from
    // that list.
    void expect_same_casts(int casts) {
        for (int i = 0; i < casts; ++i) {
            const Vector3 origin = point(8.0f);
            // One cast in four has radius 0 and so is a plain ray.
            const float radius = pick(0, 3) == 0 ? 0.0f : uniform(0.01f, 0.8f);
            // A third of the casts aim at a collider's object, so most of those meet something.
            const SceneObject& target =
                *things[static_cast<size_t>(pick(0, static_cast<int>(things.size()) - 1))];
            const Vector3 aim = target.transform().position() - origin;
            // The aim is dropped when the origin falls exactly on the target, since a zero vector
            // has no direction.
            const Vector3 dir = pick(0, 2) == 0 && aim != Vector3::zero() ? aim : cast_direction();
            const float reach = pick(0, 4) == 0 ? Physics::unlimited : uniform(0.5f, 30.0f);
            // From 1 to 15: any mix of the four layers, but never the empty mask, which could not
            // hit anything.
            const LayerMask mask{static_cast<uint32_t>(pick(1, 15))};
            // The index is asked before the plain walk, so it gets no help from anything that walk
            // might bring up to date.
            const auto ours = world.physics().sphere_cast(origin, radius, dir, reach, mask);
            const auto plain = every_collider_cast(origin, radius, dir, reach, mask);
            ASSERT_EQ(ours.has_value(), plain.has_value()) << "cast " << i;
            if (ours) {
                EXPECT_EQ(ours->collider.get(), plain->collider.get()) << "cast " << i;
                // Equality is exact on purpose. The index may only skip colliders that cannot win;
                // for the rest it has to reach the same floats as the plain test.
                EXPECT_EQ(ours->distance, plain->distance);
                EXPECT_EQ(ours->point, plain->point);
                EXPECT_EQ(ours->normal, plain->normal);
                ++hits;
            }
            const float reach_radius = uniform(0.0f, 2.0f);
            EXPECT_EQ(world.physics().overlap_sphere(origin, reach_radius, mask),
                      every_collider_overlap(origin, reach_radius, mask));
        }
    }

    World world;
    // A fixed seed, so a failing cast number can be found again with the same build.
    std::mt19937 rng{20261225};
    std::vector<Transform*> parents;
    // Plain pointers to objects the scene owns. A test that destroys an object must take it out of
    // this list first.
    std::vector<SceneObject*> things;
    int hits = 0;
};

TEST_F(PhysicsIndex, CastsAndOverlapsMatchTestingEveryColliderThroughEveryKindOfChange) {
    // The fresh scene is compared before any change, which tells a fault in building the index
    // from one in updating it. The rounds then add 60 * 20 = 1200 casts to the first 300.
    build_scene(30);
    expect_same_casts(300);
    for (int round = 0; round < 60; ++round) {
        for (int changes = pick(1, 5); changes > 0; --changes)
            change_something();
        expect_same_casts(20);
    }
    // Enough of the casts met something for the comparison to mean something.
    EXPECT_GT(hits, 400);
}

TEST_F(PhysicsIndex, DestroyedCollidersLeaveAtOnceAndTheirMemoryGoesAtTheEndOfTheFrame) {
    build_scene(10);
    for (int round = 0; round < 20; ++round) {
        // Taken from the end, so the twin walls go first and then some of the random things. Ten
        // groups give at least 10 + 12 = 22 entries, so the list never runs out in 20 rounds.
        SceneObject* doomed = things.back();
        things.pop_back();
        world.scene().destroy(*doomed);
        expect_same_casts(10); // destroyed, not yet freed: passed over already
        // Now the memory is really released. The second comparison would catch an index that still
        // holds a pointer to the freed collider.
        world.scene().flush_destroys();
        expect_same_casts(10);
    }
    world.scene().unload(false);
    // The pointers refer to objects that went with the scene. The cast that follows is unlimited
    // and on all layers, yet must find nothing.
    things.clear();
    EXPECT_FALSE(
        world.physics().sphere_cast({0, 0, 0}, 0.1f, {1, 0, 0}, Physics::unlimited, LayerMask::everything()));
}

// A board as the game lays one out, large: a floor tile under every cell, walls and balls on some,
// so whole rows and columns of colliders share a centre along the axis the tree splits on. Casts
// along the rows and columns from every ball, and slanted ones, answer as testing every collider.
TEST_F(PhysicsIndex, ABoardOfCellsSharingCentresCastsAsTestingEveryCollider) {
    constexpr int side = 24;
    std::vector<Vector3> balls;
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            // Cell centres run from -12 to 11 on both axes and are whole numbers, which float
            // holds exactly, so centres in a row or column are equal and not just close.
            const Vector3 cell{static_cast<float>(column - side / 2), 0, static_cast<float>(row - side / 2)};
            SceneObject& floor = world.scene().create_object("Floor");
            floor.set_layer(2);
            // The tile is 0.2 thick and its top lies at -0.5, exactly where a ball of radius 0.5
            // ends, so each ball touches its floor.
            floor.transform().set_position(cell + Vector3{0, -0.6f, 0});
            floor.transform().set_local_scale({1, 0.2f, 1});
            floor.add_component<BoxCollider>();
            const bool edge = row == 0 || column == 0 || row == side - 1 || column == side - 1;
            // Scatters the pieces without using the generator. Row 1, column 5 gives 22 % 11 = 0,
            // a wall; column 3 gives 16 % 11 = 5, a ball; column 1 gives 10, a bare floor. The
            // closed edge makes sure that casts along rows and columns end somewhere.
            const int pattern = (row * 7 + column * 3) % 11;
            if (edge || pattern == 0) {
                SceneObject& wall = world.scene().create_object("Wall");
                wall.set_layer(1);
                wall.transform().set_position(cell);
                wall.add_component<BoxCollider>();
            } else if (pattern == 5 || pattern == 8) {
                SceneObject& ball = world.scene().create_object("Ball");
                ball.set_layer(0);
                ball.transform().set_position(cell);
                ball.add_component<SphereCollider>().radius = 0.5f;
                balls.push_back(cell);
            }
        }
    const Vector3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    // Bits 0 and 1 stand for the layers of the balls and the walls; the floors on layer 2 are left
    // out.
    const LayerMask walls_and_balls{0b011};
    int casts = 0;
    // ASSERT_EQ returns from the lambda only, so after a mismatch the loops below go on to the
    // next cast.
    auto expect_same = [&](Vector3 origin, float radius, Vector3 direction, float reach, LayerMask mask) {
        const auto ours = world.physics().sphere_cast(origin, radius, direction, reach, mask);
        const auto plain = every_collider_cast(origin, radius, direction, reach, mask);
        ASSERT_EQ(ours.has_value(), plain.has_value()) << "cast " << casts;
        if (ours) {
            EXPECT_EQ(ours->collider.get(), plain->collider.get()) << "cast " << casts;
            EXPECT_EQ(ours->distance, plain->distance) << "cast " << casts;
            EXPECT_EQ(ours->point, plain->point) << "cast " << casts;
            EXPECT_EQ(ours->normal, plain->normal) << "cast " << casts;
            ++hits;
        }
        ++casts;
    };
    for (const Vector3& ball : balls)
        for (const Vector3& d : axes) {
            // Starts inside the ball, 0.2 from its centre, so the ball itself must be passed over.
            // The next line starts right on the ball's surface with radius 0, where the touching
            // tolerance decides.
            expect_same(ball + d * 0.2f, 0.1f, d, 20.0f, walls_and_balls);
            expect_same(ball + d * 0.5f, 0.0f, d, Physics::unlimited, LayerMask::everything());
        }
    // Scaling y by 0.05 keeps the origins within 0.6 of the board's plane; spread over the full
    // height, most would miss the pieces.
    for (int i = 0; i < 150; ++i)
        expect_same(Vector3::scale(point(side * 0.5f), {1, 0.05f, 1}), uniform(0.0f, 0.45f), direction(),
                    uniform(1.0f, 40.0f), pick(0, 1) == 0 ? walls_and_balls : LayerMask::everything());
    EXPECT_GT(hits, casts / 2);
}

// Two equal walls in the same place: the older one is met, whichever order the index visits them in.
TEST_F(PhysicsIndex, EqualDistancesGoToTheOlderCollider) {
    std::vector<BoxCollider*> walls;
    for (int i = 0; i < 8; ++i) {
        SceneObject& o = world.scene().create_object("Wall");
        // Even walls stand at z = 0 and odd ones at z = 1, four on each spot, so the index holds
        // several shapes with equal bounds.
        o.transform().set_position({3, 0, static_cast<float>(i % 2)});
        walls.push_back(&o.add_component<BoxCollider>());
    }
    for (const float z : {0.0f, 1.0f}) {
        const auto hit = world.physics().sphere_cast({0, 0, z}, 0.1f, {1, 0, 0}, 20, LayerMask::everything());
        ASSERT_TRUE(hit);
        // Walls 0, 2, 4 and 6 are equally far at z = 0, and 1, 3, 5 and 7 at z = 1, so the oldest
        // is 0 or 1.
        EXPECT_EQ(hit->collider.get(), walls[z == 0.0f ? 0 : 1]);
    }
    // With the oldest switched off, the win must pass to wall 2, the next in age on that spot.
    walls[0]->set_enabled(false);
    EXPECT_EQ(
        world.physics().sphere_cast({0, 0, 0}, 0.1f, {1, 0, 0}, 20, LayerMask::everything())->collider.get(),
        walls[2]);
}

// A collider whose shape has no finite bounds still answers as it always did.
TEST_F(PhysicsIndex, ShapesWithoutFiniteBoundsAreStillTested) {
    SceneObject& o = world.scene().create_object("Far");
    o.transform().set_position({3, 0, 0});
    auto& box = o.add_component<BoxCollider>();
    // This query has the index take in the box while its bounds are still finite, so the change
    // below tests a collider turning infinite after it was stored.
    world.physics().sphere_cast({0, 0, 0}, 0.1f, {1, 0, 0}, 20, LayerMask::everything());
    box.size = {1, std::numeric_limits<float>::infinity(), 1};
    const auto ours = world.physics().sphere_cast({0, 0, 0}, 0.1f, {1, 0, 0}, 20, LayerMask::everything());
    const auto plain = every_collider_cast({0, 0, 0}, 0.1f, {1, 0, 0}, 20, LayerMask::everything());
    ASSERT_EQ(ours.has_value(), plain.has_value());
    if (ours) {
        EXPECT_EQ(ours->distance, plain->distance);
    }
    // Back to a finite size, the box must be found normally again: centre 3, less half a side 0.5,
    // less the radius 0.1, is 2.4.
    box.size = {1, 1, 1};
    EXPECT_NEAR(
        world.physics().sphere_cast({0, 0, 0}, 0.1f, {1, 0, 0}, 20, LayerMask::everything())->distance, 2.4f,
        1e-5f);
}

// Colliders of another world's scene are not in this world's queries, and the other way round.
TEST_F(PhysicsIndex, EachWorldQueriesItsOwnScene) {
    SceneObject& here = world.scene().create_object("Here");
    here.transform().set_position({3, 0, 0});
    here.add_component<BoxCollider>();
    {
        World other;
        SceneObject& there = other.scene().create_object("There");
        // Placed farther away than the box in the first world. If that one leaked into this query,
        // it would be nearer and win.
        there.transform().set_position({6, 0, 0});
        auto& far = there.add_component<BoxCollider>();
        const auto hit = other.physics().sphere_cast({0, 0, 0}, 0.1f, {1, 0, 0}, 20, LayerMask::everything());
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider.get(), &far);
    }
    // The second world is gone by now. The first must still answer from its own scene, with 3 -
    // 0.5 - 0.1 = 2.4.
    const auto hit = world.physics().sphere_cast({0, 0, 0}, 0.1f, {1, 0, 0}, 20, LayerMask::everything());
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.4f, 1e-5f);
}

} // namespace
