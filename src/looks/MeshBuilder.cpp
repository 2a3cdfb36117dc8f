// Building the meshes: rounded boxes, spheres and lathes, and the mesh looks made from them.
#include "looks/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace looks {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float pi = std::numbers::pi_v<float>;

// How far a chord of `angle` radians on a circle of `radius` lies inside the arc it cuts off.
float sagitta(float radius, float angle) {
    return radius * (1.0f - std::cos(0.5f * angle));
}

// A curve's segment count at a detail level: halved each level, never below `least`.
int segments_at(int full, int level, int least) {
    return std::max(least, full >> std::clamp(level, 0, detail_levels - 1));
}

// One point of a profile turned about the y axis: distance from the axis, height, and the
// profile's outward normal in the (r, y) plane.
struct ProfilePoint {
    float r;
    float y;
    float nr;
    float ny;
};

// A lathe: the profile turned about y. Consecutive points are joined by a band of quads; a point
// repeated with another normal makes a hard edge. `v` of the texture runs along the profile.
MeshData build_lathe(const std::vector<ProfilePoint>& profile, int slices) {
    MeshData mesh;
    mesh.begin_submesh();
    float widest = 0.0f;
    for (const ProfilePoint& p : profile)
        widest = std::max(widest, p.r);
    mesh.curve_error = sagitta(widest, 2.0f * pi / static_cast<float>(slices));
    const size_t rows = profile.size();
    std::vector<uint32_t> ring(rows * static_cast<size_t>(slices + 1));
    for (size_t i = 0; i < rows; ++i) {
        const ProfilePoint& p = profile[i];
        for (int j = 0; j <= slices; ++j) {
            const float phi = 2.0f * pi * static_cast<float>(j) / static_cast<float>(slices);
            const float c = std::cos(phi);
            const float s = std::sin(phi);
            const Vector3 position{p.r * c, p.y, p.r * s};
            const Vector3 normal = Vector3{p.nr * c, p.ny, p.nr * s}.normalized();
            // Caps get planar texture coordinates, sides wrap around.
            const Vector2 uv = std::fabs(p.ny) > 0.9f
                                   ? Vector2{position.x + 0.5f, position.z + 0.5f}
                                   : Vector2{static_cast<float>(j) / static_cast<float>(slices),
                                             static_cast<float>(i) / static_cast<float>(rows - 1)};
            ring[i * static_cast<size_t>(slices + 1) + static_cast<size_t>(j)] =
                mesh.add_vertex(position, normal, uv);
        }
    }
    for (size_t i = 0; i + 1 < rows; ++i) {
        for (int j = 0; j < slices; ++j) {
            const auto at = [&](size_t row, int col) {
                return ring[row * static_cast<size_t>(slices + 1) + static_cast<size_t>(col)];
            };
            mesh.add_triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            mesh.add_triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    return mesh;
}

// A quarter circle of profile points from angle a0 to a1 (radians, 0 = outward, pi/2 = up) around
// the centre (cr, cy). Answers the arc's curve error.
float add_arc(std::vector<ProfilePoint>& out, float cr, float cy, float radius, float a0, float a1,
              int steps) {
    for (int k = 0; k <= steps; ++k) {
        const float a = a0 + (a1 - a0) * static_cast<float>(k) / static_cast<float>(steps);
        out.push_back({cr + radius * std::cos(a), cy + radius * std::sin(a), std::cos(a), std::sin(a)});
    }
    return sagitta(radius, std::fabs(a1 - a0) / static_cast<float>(steps));
}

// Turns a mesh so its y axis becomes `axis_y` and its z axis `axis_z` (unit, at right angles). The
// x axis follows as their cross product, so the turn never mirrors and triangles keep facing out.
void reorient(MeshData& mesh, Vector3 axis_y, Vector3 axis_z) {
    const Vector3 axis_x = Vector3::cross(axis_y, axis_z);
    const auto turn = [&](Vector3 v) { return axis_x * v.x + axis_y * v.y + axis_z * v.z; };
    for (MeshVertex& v : mesh.vertices) {
        v.position = turn(v.position);
        v.normal = turn(v.normal);
    }
}

// A flat shape extruded between y = 0 and y = `height`; `outline` is a convex polygon in x-z,
// counter-clockwise seen from above. Top texture coordinates come from x-z, so a scrolling `v`
// runs along +z.
void add_prism(MeshData& mesh, const std::vector<Vector2>& outline, float height) {
    const Vector3 up{0, 1, 0};
    std::vector<uint32_t> top;
    std::vector<uint32_t> bottom;
    for (const Vector2& p : outline) {
        top.push_back(mesh.add_vertex({p.x, height, p.y}, up, {p.x + 0.5f, p.y + 0.5f}));
        bottom.push_back(mesh.add_vertex({p.x, 0.0f, p.y}, -up, {p.x + 0.5f, p.y + 0.5f}));
    }
    for (size_t i = 1; i + 1 < outline.size(); ++i) {
        mesh.add_triangle(top[0], top[i], top[i + 1]);
        mesh.add_triangle(bottom[0], bottom[i], bottom[i + 1]);
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i];
        const Vector2 b = outline[(i + 1) % outline.size()];
        const Vector3 edge{b.x - a.x, 0, b.y - a.y};
        Vector3 normal = Vector3::cross(edge, up).normalized();
        // The polygon's centre lies inside; the side normal points away from it.
        Vector2 centre{};
        for (const Vector2& p : outline)
            centre += p;
        centre = centre / static_cast<float>(outline.size());
        if (Vector3::dot(normal, Vector3{a.x - centre.x, 0, a.y - centre.y}) < 0.0f)
            normal = -normal;
        const float length = Vector2::distance(a, b);
        const uint32_t a0 = mesh.add_vertex({a.x, 0, a.y}, normal, {0, 0});
        const uint32_t b0 = mesh.add_vertex({b.x, 0, b.y}, normal, {length, 0});
        const uint32_t b1 = mesh.add_vertex({b.x, height, b.y}, normal, {length, height});
        const uint32_t a1 = mesh.add_vertex({a.x, height, a.y}, normal, {0, height});
        mesh.add_triangle(a0, b0, b1);
        mesh.add_triangle(a0, b1, a1);
    }
}

MeshData build_quad_xy() {
    MeshData mesh;
    mesh.begin_submesh();
    const Vector3 n{0, 0, -1};
    const uint32_t a = mesh.add_vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    const uint32_t b = mesh.add_vertex({0.5f, -0.5f, 0}, n, {1, 0});
    const uint32_t c = mesh.add_vertex({0.5f, 0.5f, 0}, n, {1, 1});
    const uint32_t d = mesh.add_vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    mesh.add_triangle(a, b, c);
    mesh.add_triangle(a, c, d);
    return mesh;
}

MeshData build_plane_xz() {
    MeshData mesh;
    mesh.begin_submesh();
    const Vector3 n{0, 1, 0};
    const uint32_t a = mesh.add_vertex({-0.5f, 0, -0.5f}, n, {0, 0});
    const uint32_t b = mesh.add_vertex({0.5f, 0, -0.5f}, n, {1, 0});
    const uint32_t c = mesh.add_vertex({0.5f, 0, 0.5f}, n, {1, 1});
    const uint32_t d = mesh.add_vertex({-0.5f, 0, 0.5f}, n, {0, 1});
    mesh.add_triangle(a, b, c);
    mesh.add_triangle(a, c, d);
    return mesh;
}

MeshData build_capsule(float radius, float height, int slices, int arc_steps) {
    const float straight = std::max(0.0f, height * 0.5f - radius);
    std::vector<ProfilePoint> profile;
    float error = add_arc(profile, 0.0f, -straight, radius, -pi * 0.5f, 0.0f, arc_steps);
    error = std::max(error, add_arc(profile, 0.0f, straight, radius, 0.0f, pi * 0.5f, arc_steps));
    MeshData capsule = build_lathe(profile, slices);
    capsule.curve_error = std::max(capsule.curve_error, error);
    return capsule;
}

// The coin stands on its rim facing the camera: its faces look along -z and +z. A raised rim
// runs round each face, the middle sits a little lower.
MeshData build_coin(int level) {
    const float rim_top = 0.07f;
    const float middle = 0.045f;
    std::vector<ProfilePoint> profile;
    profile.push_back({0.0f, -middle, 0, -1});
    profile.push_back({0.34f, -middle, 0, -1});
    profile.push_back({0.38f, -rim_top, -0.5f, -1});
    const int rim_steps = segments_at(3, level, 1);
    float error = add_arc(profile, 0.47f, -rim_top + 0.03f, 0.03f, -pi * 0.5f, 0.0f, rim_steps);
    error = std::max(error, add_arc(profile, 0.47f, rim_top - 0.03f, 0.03f, 0.0f, pi * 0.5f, rim_steps));
    profile.push_back({0.38f, rim_top, -0.5f, 1});
    profile.push_back({0.34f, middle, 0, 1});
    profile.push_back({0.0f, middle, 0, 1});
    MeshData coin = build_lathe(profile, segments_at(40, level, 10));
    coin.curve_error = std::max(coin.curve_error, error);
    reorient(coin, Vector3{0, 0, -1}, Vector3{0, 1, 0});
    return coin;
}

// A chest part: a box with slightly rounded edges (slot 0, the wood) and a band round its middle
// (slot 1, the metal trim).
MeshData build_chest_piece(int level) {
    MeshData mesh;
    mesh.begin_submesh();
    mesh.append(build_rounded_box({1.0f, 1.0f, 1.0f}, 0.06f, segments_at(2, level, 1)));
    mesh.begin_submesh();
    mesh.append(build_rounded_box({1.04f, 0.18f, 1.04f}, 0.03f, 1));
    return mesh;
}

// A whole chest: the box and its rounded lid (slot 0), the bands and the lock (slot 1).
MeshData build_chest(int level) {
    MeshData mesh;
    mesh.begin_submesh();
    mesh.append(build_rounded_box({0.8f, 0.45f, 0.56f}, 0.05f, segments_at(2, level, 1)), {0, -0.2f, 0});
    mesh.append(build_rounded_box({0.84f, 0.24f, 0.6f}, 0.1f, segments_at(3, level, 1)), {0, 0.12f, 0});
    mesh.begin_submesh();
    for (const float x : {-0.28f, 0.28f})
        mesh.append(build_rounded_box({0.09f, 0.5f, 0.6f}, 0.02f, 1), {x, -0.18f, 0});
    mesh.append(build_rounded_box({0.14f, 0.16f, 0.05f}, 0.02f, 1), {0, 0.0f, -0.29f});
    return mesh;
}

// A direction switch: a pad on the floor (slot 0) and an arrow along +z on it (slot 1).
MeshData build_arrow() {
    MeshData mesh;
    mesh.begin_submesh();
    mesh.append(build_rounded_box({0.86f, 0.04f, 0.86f}, 0.02f, 1), {0, 0.02f, 0});
    mesh.begin_submesh();
    MeshData arrow;
    arrow.begin_submesh();
    add_prism(arrow, {{-0.11f, -0.36f}, {0.11f, -0.36f}, {0.11f, 0.04f}, {-0.11f, 0.04f}}, 0.03f);
    add_prism(arrow, {{-0.27f, 0.02f}, {0.27f, 0.02f}, {0.0f, 0.38f}}, 0.03f);
    mesh.append(arrow, {0, 0.04f, 0});
    return mesh;
}

// One eighth of a ball, for the pieces a burst ball breaks into.
MeshData build_ball_piece(int level) {
    MeshData mesh;
    mesh.begin_submesh();
    const int steps = segments_at(8, level, 2);
    const float r = 0.5f;
    mesh.curve_error = sagitta(r, 0.5f * pi / static_cast<float>(steps));
    std::vector<std::vector<uint32_t>> grid(steps + 1);
    for (int i = 0; i <= steps; ++i) {
        const float theta = 0.5f * pi * static_cast<float>(i) / steps;
        for (int j = 0; j <= steps; ++j) {
            const float phi = 0.5f * pi * static_cast<float>(j) / steps;
            const Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                            std::sin(theta) * std::sin(phi)};
            grid[static_cast<size_t>(i)].push_back(
                mesh.add_vertex(n * r, n, {static_cast<float>(j) / steps, static_cast<float>(i) / steps}));
        }
    }
    const size_t rows = static_cast<size_t>(steps);
    for (size_t i = 0; i < rows; ++i)
        for (size_t j = 0; j < rows; ++j) {
            mesh.add_triangle(grid[i][j], grid[i + 1][j], grid[i + 1][j + 1]);
            mesh.add_triangle(grid[i][j], grid[i + 1][j + 1], grid[i][j + 1]);
        }
    // The three flat cut faces.
    const auto fan = [&](Vector3 normal, Vector3 a_axis, Vector3 b_axis) {
        const uint32_t centre = mesh.add_vertex({0, 0, 0}, normal, {0, 0});
        uint32_t previous = 0;
        for (int k = 0; k <= steps; ++k) {
            const float a = 0.5f * pi * static_cast<float>(k) / steps;
            const Vector3 p = (a_axis * std::cos(a) + b_axis * std::sin(a)) * r;
            const uint32_t current = mesh.add_vertex(p, normal, {std::cos(a), std::sin(a)});
            if (k > 0)
                mesh.add_triangle(centre, previous, current);
            previous = current;
        }
    };
    fan({0, 0, -1}, {1, 0, 0}, {0, 1, 0});
    fan({-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    fan({0, -1, 0}, {1, 0, 0}, {0, 0, 1});
    return mesh;
}

// A bundle of spikes on a base, the look of an obstacle.
MeshData build_spikes(int level) {
    MeshData mesh;
    mesh.begin_submesh();
    mesh.append(build_rounded_box({0.9f, 0.2f, 0.9f}, 0.05f, segments_at(2, level, 1)), {0, -0.4f, 0});
    std::vector<ProfilePoint> cone;
    cone.push_back({0.0f, 0.0f, 0, -1});
    cone.push_back({0.16f, 0.0f, 0, -1});
    cone.push_back({0.16f, 0.0f, 0.9f, 0.3f});
    cone.push_back({0.0f, 0.6f, 0.9f, 0.3f});
    const MeshData spike = build_lathe(cone, segments_at(16, level, 6));
    for (const float x : {-0.22f, 0.22f})
        for (const float z : {-0.22f, 0.22f})
            mesh.append(spike, {x, -0.3f, z});
    mesh.append(spike, {0, -0.3f, 0}, {1.2f, 1.4f, 1.2f});
    return mesh;
}

} // namespace

void MeshData::begin_submesh() {
    submeshes.push_back({static_cast<uint32_t>(indices.size()), 0});
}

uint32_t MeshData::add_vertex(Vector3 position, Vector3 normal, Vector2 uv) {
    vertices.push_back({position, normal, uv, normal});
    return static_cast<uint32_t>(vertices.size() - 1);
}

void MeshData::add_triangle(uint32_t a, uint32_t b, uint32_t c) {
    // Winding follows the normals the vertices were given, so every builder above can list corners
    // in whatever order is natural to it. Degenerate triangles (at a pole) are left out.
    const Vector3 pa = vertices[a].position;
    const Vector3 face = Vector3::cross(vertices[b].position - pa, vertices[c].position - pa);
    if (face.length_squared() < 1e-14f)
        return;
    const Vector3 normals = vertices[a].normal + vertices[b].normal + vertices[c].normal;
    if (Vector3::dot(face, normals) < 0.0f)
        std::swap(b, c);
    if (submeshes.empty())
        begin_submesh();
    indices.insert(indices.end(), {a, b, c});
    submeshes.back().count += 3;
}

void MeshData::append(const MeshData& other, Vector3 offset, Vector3 scale) {
    if (submeshes.empty())
        begin_submesh();
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    curve_error =
        std::max(curve_error,
                 other.curve_error * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}));
    // A mirroring scale would turn the triangles inside out.
    const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
    for (MeshVertex v : other.vertices) {
        v.position = Vector3::scale(v.position, scale) + offset;
        v.normal = Vector3{v.normal.x / scale.x, v.normal.y / scale.y, v.normal.z / scale.z}.normalized();
        v.outline = v.normal;
        vertices.push_back(v);
    }
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        const uint32_t a = base + other.indices[i];
        const uint32_t b = base + other.indices[i + 1];
        const uint32_t c = base + other.indices[i + 2];
        if (mirrored)
            indices.insert(indices.end(), {a, c, b});
        else
            indices.insert(indices.end(), {a, b, c});
        submeshes.back().count += 3;
    }
}

void MeshData::compute_outline_directions() {
    // Positions are matched after rounding to a fine grid, so seams built twice meet.
    std::map<std::tuple<long, long, long>, Vector3> sums;
    const auto key = [](Vector3 p) {
        return std::make_tuple(std::lround(p.x * 4096.0f), std::lround(p.y * 4096.0f),
                               std::lround(p.z * 4096.0f));
    };
    for (const MeshVertex& v : vertices)
        sums[key(v.position)] += v.normal;
    for (MeshVertex& v : vertices) {
        const Vector3 sum = sums[key(v.position)].normalized();
        v.outline = sum.length_squared() > 0.0f ? sum : v.normal;
    }
}

MeshData build_rounded_box(Vector3 size, float radius, int segments) {
    const Vector3 half = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    segments = std::max(1, segments);
    // Grid lines along one axis: the rounded band at each end in `segments` steps, flat between.
    const auto lines = [&](float h) {
        std::vector<float> out;
        if (radius <= 0.0f)
            return std::vector<float>{-h, h};
        for (int k = 0; k <= segments; ++k)
            out.push_back(-h + radius * static_cast<float>(k) / segments);
        for (int k = 0; k <= segments; ++k)
            out.push_back(h - radius + radius * static_cast<float>(k) / segments);
        out.erase(
            std::unique(out.begin(), out.end(), [](float a, float b) { return std::fabs(a - b) < 1e-6f; }),
            out.end());
        return out;
    };
    const auto component = [](Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); };
    struct Face {
        Vector3 normal;
        int a_axis;
        int b_axis;
        int u_axis;
        int v_axis;
    };
    // Texture coordinates: x-y on the front and back, z-y on the sides, x-z on top and bottom.
    const Face faces[] = {{{1, 0, 0}, 1, 2, 2, 1},  {{-1, 0, 0}, 2, 1, 2, 1}, {{0, 1, 0}, 2, 0, 0, 2},
                          {{0, -1, 0}, 0, 2, 0, 2}, {{0, 0, 1}, 0, 1, 0, 1},  {{0, 0, -1}, 1, 0, 0, 1}};
    MeshData mesh;
    mesh.begin_submesh();
    // A quarter turn in `segments` steps.
    mesh.curve_error = radius > 0.0f ? sagitta(radius, 0.5f * pi / static_cast<float>(segments)) : 0.0f;
    const Vector3 inner_half{half.x - radius, half.y - radius, half.z - radius};
    for (const Face& face : faces) {
        const int n_axis = 3 - face.a_axis - face.b_axis;
        const float h_a = component(half, face.a_axis);
        const float h_b = component(half, face.b_axis);
        const std::vector<float> la = lines(h_a);
        const std::vector<float> lb = lines(h_b);
        std::vector<uint32_t> ids;
        for (const float b : lb) {
            for (const float a : la) {
                float p[3] = {0, 0, 0};
                p[face.a_axis] = a;
                p[face.b_axis] = b;
                p[n_axis] = component(face.normal, n_axis) * component(half, n_axis);
                const Vector3 flat{p[0], p[1], p[2]};
                const Vector3 inner{std::clamp(flat.x, -inner_half.x, inner_half.x),
                                    std::clamp(flat.y, -inner_half.y, inner_half.y),
                                    std::clamp(flat.z, -inner_half.z, inner_half.z)};
                const Vector3 d = flat - inner;
                Vector3 position = flat;
                Vector3 normal = face.normal;
                if (radius > 0.0f && d.length() > 1e-6f) {
                    normal = d.normalized();
                    position = inner + normal * radius;
                }
                const Vector2 uv{component(flat, face.u_axis) / (2.0f * component(half, face.u_axis)) + 0.5f,
                                 component(flat, face.v_axis) / (2.0f * component(half, face.v_axis)) + 0.5f};
                ids.push_back(mesh.add_vertex(position, normal, uv));
            }
        }
        const size_t w = la.size();
        for (size_t j = 0; j + 1 < lb.size(); ++j)
            for (size_t i = 0; i + 1 < w; ++i) {
                const uint32_t a = ids[j * w + i], b = ids[j * w + i + 1], c = ids[(j + 1) * w + i + 1],
                               d = ids[(j + 1) * w + i];
                mesh.add_triangle(a, b, c);
                mesh.add_triangle(a, c, d);
            }
    }
    return mesh;
}

MeshData build_sphere(float radius, int slices, int stacks) {
    MeshData mesh;
    mesh.begin_submesh();
    // Slices go round a whole turn, stacks half of one.
    mesh.curve_error =
        sagitta(radius, std::max(2.0f * pi / static_cast<float>(slices), pi / static_cast<float>(stacks)));
    std::vector<uint32_t> ids;
    for (int i = 0; i <= stacks; ++i) {
        const float theta = pi * static_cast<float>(i) / static_cast<float>(stacks);
        for (int j = 0; j <= slices; ++j) {
            const float phi = 2.0f * pi * static_cast<float>(j) / static_cast<float>(slices);
            const Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                            std::sin(theta) * std::sin(phi)};
            ids.push_back(mesh.add_vertex(n * radius, n,
                                          {static_cast<float>(j) / static_cast<float>(slices),
                                           1.0f - static_cast<float>(i) / static_cast<float>(stacks)}));
        }
    }
    const size_t w = static_cast<size_t>(slices) + 1;
    for (size_t i = 0; i < static_cast<size_t>(stacks); ++i)
        for (size_t j = 0; j < static_cast<size_t>(slices); ++j) {
            mesh.add_triangle(ids[i * w + j], ids[(i + 1) * w + j], ids[(i + 1) * w + j + 1]);
            mesh.add_triangle(ids[i * w + j], ids[(i + 1) * w + j + 1], ids[i * w + j + 1]);
        }
    return mesh;
}

MeshData build_cylinder(float radius, float height, int slices, float bevel) {
    const float h = height * 0.5f;
    bevel = std::clamp(bevel, 0.0f, std::min(radius, h));
    std::vector<ProfilePoint> profile;
    profile.push_back({0.0f, -h, 0, -1});
    float bevel_error = 0.0f;
    if (bevel > 0.0f) {
        bevel_error = add_arc(profile, radius - bevel, -h + bevel, bevel, -pi * 0.5f, 0.0f, 3);
        add_arc(profile, radius - bevel, h - bevel, bevel, 0.0f, pi * 0.5f, 3);
    } else {
        profile.push_back({radius, -h, 0, -1});
        profile.push_back({radius, -h, 1, 0});
        profile.push_back({radius, h, 1, 0});
        profile.push_back({radius, h, 0, 1});
    }
    profile.push_back({0.0f, h, 0, 1});
    MeshData cylinder = build_lathe(profile, slices);
    cylinder.curve_error = std::max(cylinder.curve_error, bevel_error);
    return cylinder;
}

MeshData build_shape(engine::MeshShape shape, int level) {
    MeshData mesh;
    switch (shape) {
        // Walls and floor tiles are cubes: a narrow bevel catches the light along their edges. The
        // bevel keeps one step at every level, since it is its light, not its outline, that shows.
        case engine::MeshShape::cube:
            mesh = build_rounded_box({1, 1, 1}, 0.04f, segments_at(2, level, 1));
            break;
        case engine::MeshShape::sphere:
            mesh = build_sphere(0.5f, segments_at(48, level, 12), segments_at(32, level, 8));
            break;
        case engine::MeshShape::plane:
            mesh = build_plane_xz();
            break;
        case engine::MeshShape::quad:
            mesh = build_quad_xy();
            break;
        case engine::MeshShape::cylinder:
            mesh = build_cylinder(0.5f, 1.0f, segments_at(40, level, 10));
            break;
        case engine::MeshShape::capsule:
            mesh = build_capsule(0.5f, 1.0f, segments_at(40, level, 10), segments_at(8, level, 2));
            break;
        case engine::MeshShape::rounded_cube:
            mesh = build_rounded_box({1, 1, 1}, 0.18f, segments_at(4, level, 1));
            break;
        case engine::MeshShape::named:
            mesh = build_rounded_box({1, 1, 1}, 0.04f, segments_at(2, level, 1));
            break;
    }
    mesh.compute_outline_directions();
    return mesh;
}

MeshData build_mesh(MeshLook look, int level) {
    MeshData mesh;
    switch (look) {
        case MeshLook::coin:
            mesh = build_coin(level);
            break;
        case MeshLook::chest_piece:
            mesh = build_chest_piece(level);
            break;
        case MeshLook::chest:
            mesh = build_chest(level);
            break;
        case MeshLook::arrow:
            mesh = build_arrow();
            break;
        case MeshLook::ball_piece:
            mesh = build_ball_piece(level);
            break;
        case MeshLook::spikes:
            mesh = build_spikes(level);
            break;
    }
    mesh.compute_outline_directions();
    return mesh;
}

int detail_level_for(const float (&errors)[detail_levels], float pixels_per_unit, float tolerance_pixels) {
    if (!std::isfinite(pixels_per_unit) || pixels_per_unit <= 0.0f)
        return 0;
    int level = 0;
    for (int l = 1; l < detail_levels; ++l)
        if (errors[l] * pixels_per_unit <= tolerance_pixels)
            level = l;
    return level;
}

} // namespace looks
