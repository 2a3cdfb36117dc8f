// Our sphere cast against Bullet's convexSweepTest on the same colliders: the shipped boards with
// the casts the game makes, and random scenes of 10 to 10,000 boxes and spheres with random radii
// and reaches. Where the two disagree by more than 1e-4, a double-precision sweep written here
// decides who is wrong. Ours being wrong fails the test; Bullet's wrong answers are counted and
// printed (its margins round boxes' edges, so it is off by up to about 1e-2 on some casts).
//
// DOUBLEROLL_BULLET_CAST_SCALE=N multiplies the number of random casts (default 1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board/Ball.h"
#include "board/LevelTemplate.h"
#include "core/Layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "level/LevelFormat.h"
#include "physics_bullet/bullet_mirror.h"
#include "support/TestSupport.h"

namespace {

using engine::Collider;
using engine::LayerMask;
using engine::Vector3;
using engine::WorldShape;

// How far from the truth an answer may be, in world units.
constexpr double kTolerance = 1e-4;
// Shapes the sphere starts deeper in than this are passed over, as our cast does.
constexpr double kStartOverlap = 1e-5;

int CastScale() {
    const char* text = std::getenv("DOUBLEROLL_BULLET_CAST_SCALE");
    const int scale = text ? std::atoi(text) : 1;
    return std::max(scale, 1);
}

// The reference: vectors, rotations and distances in double precision, independent of the sweeps
// under test. The distance from a point moving along a line to a convex shape is convex in the
// distance travelled, so its least value and its first zero are found by plain search.
struct D3 {
    double x = 0, y = 0, z = 0;
    D3 operator+(D3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    D3 operator-(D3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    D3 operator*(double s) const { return {x * s, y * s, z * s}; }
};
double Dot(D3 a, D3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3 Cross(D3 a, D3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(D3 a) {
    return std::sqrt(Dot(a, a));
}
D3 D(Vector3 v) {
    return {v.x, v.y, v.z};
}

struct ReferenceShape {
    WorldShape::Kind kind;
    D3 a, b; // centre / first end; half extents / second end
    double radius = 0;
    D3 qv;         // the rotation's vector part, normalised in double
    double qw = 1; // and its scalar part
    D3 centre;     // of a sphere around the shape
    double reach;  // its radius
    const Collider* collider;

    // The point turned into the box's frame.
    D3 ToLocal(D3 p) const {
        const D3 v = p - a;
        const D3 u = qv * -1.0;
        const D3 t = Cross(u, v) * 2.0;
        return v + t * qw + Cross(u, t);
    }

    double Distance(D3 p) const {
        switch (kind) {
            case WorldShape::Kind::sphere:
                return Length(p - a) - radius;
            case WorldShape::Kind::capsule: {
                const D3 ab = b - a;
                const double len2 = Dot(ab, ab);
                const double s = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
                return Length(p - (a + ab * s)) - radius;
            }
            case WorldShape::Kind::box: {
                const D3 l = ToLocal(p);
                const D3 q{std::fabs(l.x) - b.x, std::fabs(l.y) - b.y, std::fabs(l.z) - b.z};
                const D3 out{std::max(q.x, 0.0), std::max(q.y, 0.0), std::max(q.z, 0.0)};
                return Length(out) + std::min(std::max({q.x, q.y, q.z}), 0.0);
            }
        }
        return 0;
    }
};

ReferenceShape Reference(const Collider& collider) {
    const WorldShape s = collider.world_shape();
    ReferenceShape r{s.kind, D(s.a), D(s.b), s.radius, {}, 1, {}, 0, &collider};
    switch (s.kind) {
        case WorldShape::Kind::sphere:
            r.centre = r.a;
            r.reach = r.radius;
            break;
        case WorldShape::Kind::capsule:
            r.centre = (r.a + r.b) * 0.5;
            r.reach = Length(r.b - r.a) * 0.5 + r.radius;
            break;
        case WorldShape::Kind::box: {
            const double n =
                std::sqrt(double(s.rotation.x) * s.rotation.x + double(s.rotation.y) * s.rotation.y +
                          double(s.rotation.z) * s.rotation.z + double(s.rotation.w) * s.rotation.w);
            r.qv = D3{s.rotation.x, s.rotation.y, s.rotation.z} * (1.0 / n);
            r.qw = s.rotation.w / n;
            r.centre = r.a;
            r.reach = Length(r.b);
            break;
        }
    }
    return r;
}

// One cast, as the reference sees it.
struct Sweep {
    D3 origin, unit;
    double radius;
    double Gap(const ReferenceShape& shape, double t) const {
        return shape.Distance(origin + unit * t) - radius;
    }
    // The least gap to `shape` over the travel [0, end].
    double LeastGap(const ReferenceShape& shape, double end) const {
        // Far from the shape's bounding sphere the gap cannot be small.
        const D3 m = shape.centre - origin;
        const double along = std::clamp(Dot(m, unit), 0.0, end);
        if (Length(m - unit * along) - shape.reach - radius > 1.0)
            return 1.0;
        double lo = 0, hi = end;
        constexpr double golden = 0.6180339887498949;
        double x1 = hi - golden * (hi - lo), x2 = lo + golden * (hi - lo);
        double f1 = Gap(shape, x1), f2 = Gap(shape, x2);
        for (int i = 0; i < 120 && hi - lo > 1e-12; ++i) {
            if (f1 <= f2) {
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - golden * (hi - lo);
                f1 = Gap(shape, x1);
            } else {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + golden * (hi - lo);
                f2 = Gap(shape, x2);
            }
        }
        return std::min({f1, f2, Gap(shape, 0), Gap(shape, end)});
    }
};

// An answer is right when the sphere, moved as far as the answer says (its hit, or its whole
// reach), went into no shape by more than the tolerance, and, for a hit, touches the shape it
// names there within the tolerance. Grazing casts, where the distance itself is ill-conditioned,
// are judged by where the sphere is, which is what the game uses.
bool Right(const std::vector<ReferenceShape>& shapes, const Sweep& sweep, double reach, bool hit,
           double distance, const Collider* collider, std::string* why = nullptr) {
    const double end = hit ? distance : reach;
    for (const ReferenceShape& shape : shapes) {
        if (sweep.Gap(shape, 0) < -kStartOverlap)
            continue; // passed over: the sphere starts inside it
        if (const double least = sweep.LeastGap(shape, end); least < -kTolerance) {
            if (why)
                *why = "goes " + std::to_string(-least) + " into a shape (kind " +
                       std::to_string(static_cast<int>(shape.kind)) + ") on the way";
            return false;
        }
        if (hit && shape.collider == collider && std::fabs(sweep.Gap(shape, distance)) > kTolerance) {
            if (why)
                *why = "stops " + std::to_string(sweep.Gap(shape, distance)) +
                       " from the shape it names (kind " + std::to_string(static_cast<int>(shape.kind)) + ")";
            return false;
        }
    }
    return true;
}

struct Tally {
    int casts = 0;
    int hits = 0;
    int disagreements = 0;
    int ours_wrong = 0;
    int bullet_wrong = 0;
    double largest_difference = 0;

    void Print(const std::string& what) const {
        std::cout << what << ": " << casts << " casts, " << hits << " hits, " << disagreements
                  << " disagreements beyond 1e-4 with Bullet; ours wrong " << ours_wrong << ", Bullet wrong "
                  << bullet_wrong << "; largest difference " << largest_difference << '\n';
    }
};

// One cast made by us and by Bullet; the reference decides when they differ.
void Compare(engine::World& world, BulletMirror& bullet, const std::vector<ReferenceShape>& shapes,
             Vector3 origin, float radius, Vector3 unit, float reach, LayerMask mask, Tally& tally) {
    ++tally.casts;
    const auto ours = world.physics().sphere_cast(origin, radius, unit, reach, mask);
    std::vector<const Collider*> skip;
    for (Collider* c : world.physics().overlap_sphere(origin, radius, mask))
        skip.push_back(c);
    const auto theirs = bullet.sphere_cast(origin, radius, unit, reach, mask, skip);
    tally.hits += ours ? 1 : 0;
    const double ours_t = ours ? ours->distance : std::numeric_limits<double>::infinity();
    const double theirs_t = theirs ? theirs->distance : std::numeric_limits<double>::infinity();
    if (ours.has_value() == theirs.has_value() && (!ours || std::fabs(ours_t - theirs_t) <= kTolerance))
        return;
    ++tally.disagreements;
    if (ours && theirs)
        tally.largest_difference = std::max(tally.largest_difference, std::fabs(ours_t - theirs_t));

    std::vector<ReferenceShape> masked;
    for (const ReferenceShape& s : shapes)
        if (mask.contains(s.collider->layer()))
            masked.push_back(s);
    const Sweep sweep{D(origin), D(unit), radius};
    std::string why;
    const bool ours_right =
        Right(masked, sweep, reach, ours.has_value(), ours_t, ours ? ours->collider.get() : nullptr, &why);
    const bool theirs_right =
        Right(masked, sweep, reach, theirs.has_value(), theirs_t, theirs ? theirs->collider : nullptr);
    if (!ours_right) {
        ++tally.ours_wrong;
        ADD_FAILURE() << "our cast is wrong: from (" << origin.x << ", " << origin.y << ", " << origin.z
                      << ") along (" << unit.x << ", " << unit.y << ", " << unit.z << "), radius " << radius
                      << ", reach " << reach << ": ours " << ours_t << ", Bullet " << theirs_t << ": ours "
                      << why;
    }
    tally.bullet_wrong += theirs_right ? 0 : 1;
}

std::vector<ReferenceShape> ReferencesOf(const std::vector<Collider*>& colliders) {
    std::vector<ReferenceShape> out;
    out.reserve(colliders.size());
    for (const Collider* c : colliders)
        out.push_back(Reference(*c));
    return out;
}

TEST(BulletDifferential, ShippedBoardsCastAsBulletDoesWhereverBulletIsRight) {
    Tally total;
    std::mt19937 rng(25);
    std::uniform_real_distribution<float> unit_interval(0.0f, 1.0f);
    const Vector3 directions[] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};
    for (const auto& entry : std::filesystem::directory_iterator(ShippedAssets() / "levels")) {
        if (entry.path().extension() != ".level")
            continue;
        LevelParseResult parsed = LoadLevelFile(entry.path().string());
        ASSERT_TRUE(parsed) << entry.path();
        const LevelData level = *parsed.Level;
        ScratchFolder scratch;
        engine::World world(TestWorldSettings(scratch));
        world.scene().instantiate(*MakeLevelTemplate(level));
        const std::vector<Collider*> colliders = world.scene().find_all<Collider>();
        BulletMirror bullet(colliders);
        const std::vector<ReferenceShape> shapes = ReferencesOf(colliders);
        const LayerMask mask = Layers::Mask({Layers::BALL, Layers::WALL});

        // The game's own casts: from every ball, each way.
        std::vector<Vector3> balls{level.WorldPosition(level.MovingBall.Cell)};
        for (const LevelBall& ball : level.Balls)
            balls.push_back(level.WorldPosition(ball.Cell));
        for (const Vector3& from : balls)
            for (const Vector3& d : directions)
                Compare(world, bullet, shapes, from + d * Ball::CastStartOffset, Ball::CastRadius, d,
                        Ball::CastDistance, mask, total);
        // And casts from anywhere over the board, flat and slanted, of other radii.
        for (int i = 0; i < 40 * CastScale(); ++i) {
            const Vector3 from{(unit_interval(rng) - 0.5f) * static_cast<float>(level.Width),
                               (unit_interval(rng) - 0.5f) * 0.6f,
                               (unit_interval(rng) - 0.5f) * static_cast<float>(level.Height)};
            const float angle = unit_interval(rng) * 6.2831853f;
            const Vector3 d =
                Vector3{std::cos(angle), (unit_interval(rng) - 0.5f) * 0.2f, std::sin(angle)}.normalized();
            Compare(world, bullet, shapes, from, 0.02f + unit_interval(rng) * 0.4f, d,
                    1.0f + unit_interval(rng) * 20.0f, mask, total);
        }
    }
    total.Print("shipped boards");
    EXPECT_GT(total.hits, total.casts / 2);
    EXPECT_EQ(total.ours_wrong, 0);
}

// Random boxes (turned every way) and spheres, as dense in every scene size.
void RandomScene(int count, int casts, uint32_t seed) {
    std::mt19937 rng(seed);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const float side = 4.0f * std::cbrt(static_cast<float>(count));
    ScratchFolder scratch;
    engine::World world(TestWorldSettings(scratch));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& o = world.scene().create_object("Thing");
        o.set_layer(std::uniform_int_distribution<int>(0, 3)(rng));
        o.transform().set_position(Vector3{uniform(-side, side), uniform(-side, side), uniform(-side, side)} *
                                   0.5f);
        if (i % 2 == 0) {
            o.transform().set_euler_angles({uniform(0, 360), uniform(0, 360), uniform(0, 360)});
            o.add_component<engine::BoxCollider>().size = {uniform(0.05f, 2.5f), uniform(0.05f, 2.5f),
                                                           uniform(0.05f, 2.5f)};
        } else {
            o.add_component<engine::SphereCollider>().radius = uniform(0.05f, 1.2f);
        }
    }
    const std::vector<Collider*> colliders = world.scene().find_all<Collider>();
    BulletMirror bullet(colliders);
    const std::vector<ReferenceShape> shapes = ReferencesOf(colliders);

    Tally tally;
    for (int i = 0; i < casts; ++i) {
        const float radius = uniform(0.01f, 0.6f);
        // A start clear of every shape: what starts inside is passed over by both sides alike.
        Vector3 origin;
        do {
            origin = Vector3{uniform(-side, side), uniform(-side, side), uniform(-side, side)} * 0.6f;
        } while (!world.physics().overlap_sphere(origin, radius + 0.01f, LayerMask::everything()).empty());
        Vector3 aim = i % 2 == 0
                          ? colliders[static_cast<size_t>(i) % colliders.size()]->world_bounds().center()
                          : Vector3{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)} + origin;
        Vector3 unit = (aim - origin).normalized();
        if (unit == Vector3::zero())
            unit = Vector3::right();
        const float reach = uniform(0.5f, 2.0f * side);
        const LayerMask mask =
            i % 3 == 0 ? LayerMask{static_cast<uint32_t>(1 + i % 15)} : LayerMask::everything();
        Compare(world, bullet, shapes, origin, radius, unit, reach, mask, tally);
    }
    tally.Print(std::to_string(count) + " random colliders");
    EXPECT_GT(tally.hits, tally.casts / 4);
    EXPECT_EQ(tally.ours_wrong, 0);
}

TEST(BulletDifferential, RandomScenesOfTenToTenThousandColliders) {
    const int scale = CastScale();
    RandomScene(10, 400 * scale, 10);
    RandomScene(100, 400 * scale, 100);
    RandomScene(1000, 300 * scale, 1000);
    RandomScene(10000, 100 * scale, 10000);
}

} // namespace
