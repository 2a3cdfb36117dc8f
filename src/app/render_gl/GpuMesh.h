// GpuMesh: a MeshData uploaded into vertex and index buffers, drawn one sub-mesh at a time.
#pragma once

#include <vector>

#include "app/render_gl/GlObjects.h"
#include "looks/MeshBuilder.h"

namespace render_gl {

// Attribute locations: 0 position, 1 normal, 2 texture coordinate, 3 outline direction.
class GpuMesh {
public:
    explicit GpuMesh(const looks::MeshData& data);

    size_t submesh_count() const { return submeshes_.size(); }
    void draw_submesh(size_t index) const;
    void draw_all() const;

private:
    GlVertexArray vao_;
    GlBuffer vertices_;
    GlBuffer indices_;
    std::vector<looks::SubMesh> submeshes_;
    GLsizei index_count_ = 0;
};

} // namespace render_gl
