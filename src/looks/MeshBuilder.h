// MeshBuilder: the built-in shapes and the game's mesh looks, built as triangle lists in code.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/mesh_renderer.h"
#include "looks/MeshLooks.h"

namespace looks {

struct MeshVertex {
    engine::Vector3 position;
    engine::Vector3 normal;
    engine::Vector2 uv;
    // The way the outline pass pushes this vertex out: the normals of every vertex at the same
    // place, averaged, so hard-edged shapes keep a closed rim at their corners.
    engine::Vector3 outline;
};

// A run of indices drawn with one material slot.
struct SubMesh {
    uint32_t first = 0;
    uint32_t count = 0;
};

// Triangles are wound so that cross(b - a, c - a) points out of the surface in world space (the
// world is left-handed, so on screen they turn clockwise; see engine/math/matrix4.h).
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> submeshes;
    // How far, at most, the mesh's outline strays from the smooth shape it stands for: the sagitta
    // r(1 - cos(pi / n)) of its coarsest curve (n segments a full turn), in the mesh's own units.
    // What decides how small on screen the mesh may be drawn at a coarser level.
    float curve_error = 0.0f;

    // Starts a new sub-mesh; later triangles go into it.
    void begin_submesh();
    uint32_t add_vertex(engine::Vector3 position, engine::Vector3 normal, engine::Vector2 uv);
    void add_triangle(uint32_t a, uint32_t b, uint32_t c);
    // Appends `other`, moved by `offset` and scaled by `scale`, into the current sub-mesh (its curve
    // error too, grown by the scale).
    void append(const MeshData& other, engine::Vector3 offset = {}, engine::Vector3 scale = {1, 1, 1});
    // Fills every vertex's `outline` direction.
    void compute_outline_directions();
};

// Levels of detail: level 0 is the full mesh; each level after it has about half the segments
// on every curve of the one before (never fewer than keep the shape recognisable): a ball has a
// quarter of the triangles of the level before. A mesh with nothing left to halve stays the same.
inline constexpr int detail_levels = 3;

MeshData build_shape(engine::MeshShape shape, int level = 0);
MeshData build_mesh(MeshLook look, int level = 0);

// The coarsest level whose outline error stays under `tolerance_pixels` when one unit of the mesh
// covers `pixels_per_unit` pixels: `errors` are the meshes' curve errors, level by level. Level 0
// when the size is unknown (not a finite positive number): a mesh is never drawn coarser on a guess.
int detail_level_for(const float (&errors)[detail_levels], float pixels_per_unit,
                     float tolerance_pixels = 0.25f);

// Pieces, also used by the mesh looks.
// A box of `size` centred on the origin whose edges are rounded with `radius` in `segments` steps.
MeshData build_rounded_box(engine::Vector3 size, float radius, int segments);
MeshData build_sphere(float radius, int slices, int stacks);
// Along y, centred on the origin; `bevel` rounds the rims of the caps.
MeshData build_cylinder(float radius, float height, int slices, float bevel = 0.0f);

} // namespace looks
