// The built meshes: every triangle faces out, shapes fit the unit cube, mesh looks have their slots.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "looks/MeshBuilder.h"

namespace {

using engine::MeshShape;
using engine::Vector3;
using looks::MeshData;
using looks::MeshLook;

struct Bounds {
    // The box starts inside out, so the first vertex replaces both corners whatever its position.
    // A mesh with no vertices leaves it that way, with max below min.
    Vector3 min{1e9f, 1e9f, 1e9f};
    Vector3 max{-1e9f, -1e9f, -1e9f};
};

// Walks the vertex list and not the indices, so a vertex that no triangle uses still widens the
// box.
Bounds bounds_of(const MeshData& mesh) {
    Bounds b;
    for (const auto& v : mesh.vertices) {
        b.min = {std::fmin(b.min.x, v.position.x), std::fmin(b.min.y, v.position.y),
                 std::fmin(b.min.z, v.position.z)};
        b.max = {std::fmax(b.max.x, v.position.x), std::fmax(b.max.y, v.position.y),
                 std::fmax(b.max.z, v.position.z)};
    }
    return b;
}

// Back-face culling throws away any triangle wound against its normals, and a normal pointing
// inwards shades a face as if lit from behind: both show as holes or dark patches.
void expect_outward(const MeshData& mesh, const std::string& what) {
    // A failed ASSERT returns from this helper only, and the calling test carries on. The two
    // asserts come first because the loop below reads indices in threes.
    ASSERT_FALSE(mesh.indices.empty()) << what;
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << what;
    int against = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const auto& a = mesh.vertices[mesh.indices[i]];
        const auto& b = mesh.vertices[mesh.indices[i + 1]];
        const auto& c = mesh.vertices[mesh.indices[i + 2]];
        // The cross product of two edges points to the side from which a, b, c run in the accepted
        // order. With a at the origin, b at (0, 0, 1) and c at (1, 0, 0) it is (0, 1, 0), so the
        // normals must point up. Only the sign of the dot product counts, so the summed normals
        // need no scaling. A triangle with no area gives zero and is counted as a failure too.
        const Vector3 face = Vector3::cross(b.position - a.position, c.position - a.position);
        if (Vector3::dot(face, a.normal + b.normal + c.normal) <= 0.0f)
            ++against;
    }
    EXPECT_EQ(against, 0) << what << ": triangles wound against their normals";
    for (const auto& v : mesh.vertices) {
        EXPECT_NEAR(v.normal.length(), 1.0f, 1e-3f) << what;
        EXPECT_NEAR(v.outline.length(), 1.0f, 1e-3f) << what;
    }
    size_t covered = 0;
    for (const auto& s : mesh.submeshes)
        covered += s.count;
    EXPECT_EQ(covered, mesh.indices.size()) << what << ": sub-meshes must cover every index";
}

TEST(MeshBuilder, ShapesFaceOutAndFitTheUnitCube) {
    const std::pair<MeshShape, const char*> shapes[] = {{MeshShape::cube, "cube"},
                                                        {MeshShape::sphere, "sphere"},
                                                        {MeshShape::cylinder, "cylinder"},
                                                        {MeshShape::capsule, "capsule"},
                                                        {MeshShape::rounded_cube, "rounded cube"}};
    for (const auto& [shape, name] : shapes) {
        const MeshData mesh = looks::build_shape(shape);
        expect_outward(mesh, name);
        const Bounds b = bounds_of(mesh);
        // Each side must reach the cube's face as well as stay within it, so round shapes need
        // vertices on the axes. A ring of 32 points turned half a step off the axis would reach
        // only 0.5 * cos(5.625°), about 0.4976, and miss the tolerance.
        for (const float c : {b.min.x, b.min.y, b.min.z})
            EXPECT_NEAR(c, -0.5f, 1e-3f) << name;
        for (const float c : {b.max.x, b.max.y, b.max.z})
            EXPECT_NEAR(c, 0.5f, 1e-3f) << name;
        // Closed convex shapes: every normal points away from the middle.
        for (const auto& v : mesh.vertices)
            EXPECT_GE(Vector3::dot(v.normal, v.position), -1e-4f) << name;
        EXPECT_EQ(mesh.submeshes.size(), 1u) << name;
    }
}

// A coarser level is drawn only where its outline stays within a quarter of a pixel of the smooth
// shape's, so every level must still be a closed, outward mesh of the same size, cheaper than the
// one before it or the very same, and honest about its error.
TEST(MeshBuilder, EveryDetailLevelIsWholeAndCheaperThanTheOneBefore) {
    std::vector<std::pair<std::string, std::function<MeshData(int)>>> meshes;
    for (const auto& [shape, name] :
         {std::pair{MeshShape::cube, "cube"}, std::pair{MeshShape::sphere, "sphere"},
          std::pair{MeshShape::cylinder, "cylinder"}, std::pair{MeshShape::capsule, "capsule"},
          std::pair{MeshShape::rounded_cube, "rounded cube"}})
        meshes.emplace_back(name, [shape = shape](int level) { return looks::build_shape(shape, level); });
    for (const auto& [look, name] :
         {std::pair{MeshLook::coin, "coin"}, std::pair{MeshLook::arrow, "arrow"},
          std::pair{MeshLook::chest_piece, "chest_piece"}, std::pair{MeshLook::chest, "chest"},
          std::pair{MeshLook::ball_piece, "ball_piece"}, std::pair{MeshLook::spikes, "spikes"}})
        meshes.emplace_back(name, [look = look](int level) { return looks::build_mesh(look, level); });
    for (const auto& [name, build] : meshes) {
        const MeshData full = build(0);
        const Bounds full_bounds = bounds_of(full);
        MeshData before = full;
        for (int level = 1; level < looks::detail_levels; ++level) {
            const std::string what = name + " at level " + std::to_string(level);
            const MeshData mesh = build(level);
            expect_outward(mesh, what);
            EXPECT_EQ(mesh.submeshes.size(), full.submeshes.size()) << what;
            EXPECT_LE(mesh.indices.size(), before.indices.size()) << what;
            EXPECT_GE(mesh.curve_error, before.curve_error) << what;
            // Coarser, not smaller or moved: the outline stays within its error of where it was.
            const float near = mesh.curve_error + 1e-4f;
            const Bounds b = bounds_of(mesh);
            for (const auto& [got, want] :
                 {std::pair{b.min, full_bounds.min}, std::pair{b.max, full_bounds.max}}) {
                EXPECT_NEAR(got.x, want.x, near) << what;
                EXPECT_NEAR(got.y, want.y, near) << what;
                EXPECT_NEAR(got.z, want.z, near) << what;
            }
            before = mesh;
        }
    }
    // The ball halves its slices each level: a twelfth of the triangles at the coarsest.
    EXPECT_GT(looks::build_shape(MeshShape::sphere, 0).indices.size(),
              10 * looks::build_shape(MeshShape::sphere, 2).indices.size());
}

TEST(MeshBuilder, CurveErrorIsTheSagittaOfTheCoarsestCurve) {
    const float pi = 3.14159265f;
    // A ball of 48 slices: the chord of a forty-eighth of a turn on a radius of a half.
    EXPECT_NEAR(looks::build_sphere(0.5f, 48, 32).curve_error, 0.5f * (1.0f - std::cos(pi / 48)), 1e-6f);
    // Fewer stacks than half the slices: the stacks are the coarser curve.
    EXPECT_NEAR(looks::build_sphere(0.5f, 48, 8).curve_error, 0.5f * (1.0f - std::cos(pi / 16)), 1e-6f);
    // A rounded edge of radius 0.1 in two steps: a quarter turn in two.
    EXPECT_NEAR(looks::build_rounded_box({1, 1, 1}, 0.1f, 2).curve_error, 0.1f * (1.0f - std::cos(pi / 8)),
                1e-6f);
    EXPECT_EQ(looks::build_rounded_box({1, 1, 1}, 0.0f, 1).curve_error, 0.0f);
    EXPECT_EQ(looks::build_shape(MeshShape::plane, 2).curve_error, 0.0f);
    // Appended at twice the size, the error doubles with it.
    MeshData big;
    big.append(looks::build_sphere(0.5f, 48, 32), {}, {2, 2, 2});
    EXPECT_NEAR(big.curve_error, 1.0f - std::cos(pi / 48), 1e-6f);
}

TEST(MeshBuilder, DetailLevelIsTheCoarsestWithinAQuarterPixel) {
    // The ball's errors, level by level (48, 24 and 12 slices).
    const float ball[looks::detail_levels] = {looks::build_shape(MeshShape::sphere, 0).curve_error,
                                              looks::build_shape(MeshShape::sphere, 1).curve_error,
                                              looks::build_shape(MeshShape::sphere, 2).curve_error};
    const struct {
        float pixels_per_unit;
        int level;
    } cases[] = {
        {2000.0f, 0}, // filling a tall phone screen
        {200.0f, 0},  // a ball on a small board in a big window
        {58.0f, 1},   // half the slices just keep within a quarter pixel (0.0043 a unit)
        {59.0f, 0},   // and just do not
        {14.0f, 2},   // a ball on the largest board in a small window
        {1.0f, 2},    // a speck: the coarsest there is, never coarser
        {0.0f, 0},    // size unknown (behind the eye, inside the mesh): full detail
        {-5.0f, 0},
        {std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        const int level = looks::detail_level_for(ball, c.pixels_per_unit);
        EXPECT_EQ(level, c.level) << c.pixels_per_unit << " pixels a unit";
        if (c.pixels_per_unit > 0.0f && std::isfinite(c.pixels_per_unit) && level > 0) {
            EXPECT_LE(ball[level] * c.pixels_per_unit, 0.25f) << c.pixels_per_unit << " pixels a unit";
        }
    }
    // A mesh with nothing curved (a plane) is as good at any level, so it takes the coarsest.
    const float flat[looks::detail_levels] = {0, 0, 0};
    EXPECT_EQ(looks::detail_level_for(flat, 5000.0f), looks::detail_levels - 1);
    // A finer tolerance keeps more detail.
    EXPECT_EQ(looks::detail_level_for(ball, 58.0f, 0.1f), 0);
}

TEST(MeshBuilder, FlatShapesFaceTheirDocumentedWay) {
    // expect_outward only shows that winding and normals agree, which a sheet facing the other way
    // would also pass. The loops over the vertices pin down which way each sheet faces.
    const MeshData plane = looks::build_shape(MeshShape::plane);
    expect_outward(plane, "plane");
    for (const auto& v : plane.vertices)
        EXPECT_EQ(v.normal, (Vector3{0, 1, 0}));
    const MeshData quad = looks::build_shape(MeshShape::quad);
    expect_outward(quad, "quad");
    for (const auto& v : quad.vertices)
        EXPECT_EQ(v.normal, (Vector3{0, 0, -1}));
}

TEST(MeshBuilder, CubeOutlineDirectionsCloseTheCorners) {
    // At a corner three faces meet; pushed out along one shared direction their rims stay joined.
    const MeshData cube = looks::build_rounded_box({1, 1, 1}, 0.0f, 1);
    MeshData copy = cube;
    copy.compute_outline_directions();
    for (const auto& v : copy.vertices) {
        // Holds for a cube centred on the origin with vertices only at its corners. There the
        // three face normals sum to (1, 1, 1), the same direction as the corner (0.5, 0.5, 0.5),
        // or about 0.577 on each axis once normalised. A vertex part-way along an edge would not
        // match its position's direction.
        const Vector3 expected = v.position.normalized();
        EXPECT_NEAR(v.outline.x, expected.x, 1e-4f);
        EXPECT_NEAR(v.outline.y, expected.y, 1e-4f);
        EXPECT_NEAR(v.outline.z, expected.z, 1e-4f);
    }
}

TEST(MeshBuilder, MeshLooksHaveTheirMaterialSlots) {
    const struct {
        MeshLook look;
        const char* name;
        size_t slots;
    } cases[] = {{MeshLook::coin, "coin", 1},
                 {MeshLook::arrow, "arrow", 2},
                 {MeshLook::chest_piece, "chest_piece", 2},
                 {MeshLook::chest, "chest", 2},
                 {MeshLook::ball_piece, "ball_piece", 1},
                 {MeshLook::spikes, "spikes", 1}};
    for (const auto& c : cases) {
        const MeshData mesh = looks::build_mesh(c.look);
        expect_outward(mesh, c.name);
        // The number of sub-meshes is the number of material slots, so splitting or joining parts
        // in a mesh look means changing this table as well.
        EXPECT_EQ(mesh.submeshes.size(), c.slots) << c.name;
        for (const auto& s : mesh.submeshes)
            EXPECT_GT(s.count, 0u) << c.name;
        const Bounds b = bounds_of(mesh);
        // Limits the extent and not the position, and only across x and z; height is not limited
        // here.
        EXPECT_LE(b.max.x - b.min.x, 1.1f) << c.name;
        EXPECT_LE(b.max.z - b.min.z, 1.1f) << c.name;
    }
}

TEST(MeshBuilder, CoinFacesLookAlongZ) {
    const MeshData coin = looks::build_mesh(MeshLook::coin);
    const Bounds b = bounds_of(coin);
    EXPECT_NEAR(b.max.x - b.min.x, 1.0f, 1e-3f);
    EXPECT_NEAR(b.max.y - b.min.y, 1.0f, 1e-3f);
    // Full width in x and y with a thin z leaves the round faces looking along z.
    EXPECT_LT(b.max.z - b.min.z, 0.2f);
}

TEST(MeshBuilder, SwitchArrowTextureRunsAlongItsDirection) {
    // The switch scrolls its texture's v: on the arrow's top v must grow along +z.
    const MeshData arrow = looks::build_mesh(MeshLook::arrow);
    // Relies on the arrow having two sub-meshes, as the slot table above requires, and on their
    // order: the part tested is the second.
    const looks::SubMesh head = arrow.submeshes[1];
    bool checked = false;
    // first and count are a range in the index list, not the vertex list, so each vertex is
    // reached through its index and a shared one may be checked more than once.
    for (uint32_t i = head.first; i < head.first + head.count; ++i) {
        const auto& v = arrow.vertices[arrow.indices[i]];
        // Keeps only vertices whose normal is within about 8 degrees of straight up; sides and
        // underside may map their texture differently.
        if (v.normal.y < 0.99f)
            continue;
        // The texture runs exactly once over the unit length: z = -0.5 gives v = 0, the middle
        // gives 0.5 and z = 0.5 gives 1.
        EXPECT_NEAR(v.uv.y, v.position.z + 0.5f, 1e-4f);
        checked = true;
    }
    // Without this, an arrow with no upward-facing vertices would skip every check in the loop and
    // still pass.
    EXPECT_TRUE(checked);
}

} // namespace
