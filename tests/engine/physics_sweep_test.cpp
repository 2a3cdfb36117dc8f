// The box sweep's shortcuts give the same answers, bit for bit, as the long way: a touch well inside
// a face needs no edge or corner tested, and a box that is not turned is swept without turning
// into its frame and back.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "engine/physics/shape_sweeps.h"

namespace {

using namespace engine;

float& axis(Vector3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// The box of half extents h grown by r, as the union of its pieces: the box pushed out along each
// axis, a capsule along each edge, whose round ends are the corners.
std::optional<float> every_piece(Vector3 o, Vector3 d, float reach, Vector3 h, float r) {
    std::optional<float> best;
    auto keep = [&](const std::optional<ShapeHit>& hit) {
        if (hit && (!best || hit->distance < *best))
            best = hit->distance;
    };
    for (int i = 0; i < 3; ++i) {
        Vector3 grown = h;
        axis(grown, i) += r;
        keep(sweep_against_box(o, d, 0.0f, reach, {{}, Quaternion::identity(), grown}));
        const int j = (i + 1) % 3;
        const int k = (i + 2) % 3;
        for (const float sj : {-1.0f, 1.0f})
            for (const float sk : {-1.0f, 1.0f}) {
                Vector3 a{};
                axis(a, j) = sj * axis(h, j);
                axis(a, k) = sk * axis(h, k);
                Vector3 b = a;
                axis(a, i) = -axis(h, i);
                axis(b, i) = axis(h, i);
                keep(sweep_against_capsule(o, d, 0.0f, reach, a, b, r));
            }
    }
    return best;
}

TEST(PhysicsSweep, BoxSweepsMatchTryingEveryFaceEdgeAndCorner) {
    std::mt19937 rng(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        const Vector3 h{uniform(0.05f, 2), uniform(0.05f, 2), uniform(0.05f, 2)};
        const float r = i % 4 == 0 ? uniform(0.001f, 0.02f) : uniform(0.02f, 1.0f);
        const Vector3 o{uniform(-25, 25), uniform(-25, 25), uniform(-25, 25)};
        if (signed_distance_to_box(o, {{}, Quaternion::identity(), h}) < r + 0.01f)
            continue; // starting against the box: the touching rules, not the distance, decide
        // Aim at points around the box: its faces, edges and corners, and just past them.
        const Vector3 target{uniform(-1.2f, 1.2f) * (h.x + r), uniform(-1.2f, 1.2f) * (h.y + r),
                             uniform(-1.2f, 1.2f) * (h.z + r)};
        const Vector3 d = i % 3 == 0 ? (Vector3{0, 0, 0} - o).normalized() : (target - o).normalized();
        const auto swept = sweep_against_box(o, d, r, 100.0f, {{}, Quaternion::identity(), h});
        const auto pieces = every_piece(o, d, 100.0f, h, r);
        ASSERT_EQ(swept.has_value(), pieces.has_value()) << "case " << i;
        if (swept) {
            EXPECT_EQ(swept->distance, *pieces) << "case " << i;
            ++hits;
        }
    }
    EXPECT_GT(hits, 10000);
}

// A full turn about any axis, (0, 0, 0, -1), leaves every point where it was, but only the
// identity skips the turning; both must give the same contact, and the same distance from a point.
TEST(PhysicsSweep, AnUnturnedBoxIsMetAsTheSameBoxTurnedAFullTurn) {
    std::mt19937 rng(11);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const Vector3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}};
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        const Vector3 centre{uniform(-10, 10), uniform(-2, 2), uniform(-10, 10)};
        const Vector3 h{uniform(0.05f, 2), uniform(0.05f, 2), uniform(0.05f, 2)};
        const OrientedBox still{centre, Quaternion::identity(), h};
        const OrientedBox full_turn{centre, {0, 0, 0, -1}, h};
        const float r = i % 5 == 0 ? 0.0f : uniform(0.01f, 1.0f);
        const Vector3 o = centre + Vector3{uniform(-6, 6), uniform(-6, 6), uniform(-6, 6)};
        const Vector3 target =
            centre + Vector3{uniform(-1.2f, 1.2f) * (h.x + r), uniform(-1.2f, 1.2f) * (h.y + r),
                             uniform(-1.2f, 1.2f) * (h.z + r)};
        const Vector3 d = i % 3 == 0 ? axes[i % 5] : (target - o).normalized();
        if (d == Vector3::zero())
            continue;
        EXPECT_EQ(signed_distance_to_box(o, still), signed_distance_to_box(o, full_turn)) << "case " << i;
        const auto a = sweep_against_box(o, d, r, 30.0f, still);
        const auto b = sweep_against_box(o, d, r, 30.0f, full_turn);
        ASSERT_EQ(a.has_value(), b.has_value()) << "case " << i;
        if (a) {
            EXPECT_EQ(a->distance, b->distance) << "case " << i;
            EXPECT_EQ(a->point, b->point) << "case " << i;
            EXPECT_EQ(a->normal, b->normal) << "case " << i;
            ++hits;
        }
    }
    EXPECT_GT(hits, 4000);
}

} // namespace
