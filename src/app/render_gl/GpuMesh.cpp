// Uploading meshes.
#include "app/render_gl/GpuMesh.h"

#include <cstddef>
#include <cstdint>

namespace render_gl {

// glBufferData copies the bytes and the sub-mesh list is copied too, so `data` need not outlive
// this call. A GL context must be current.
GpuMesh::GpuMesh(const looks::MeshData& data)
    : vao_(make_vertex_array()),
      vertices_(make_buffer()),
      indices_(make_buffer()),
      submeshes_(data.submeshes),
      index_count_(static_cast<GLsizei>(data.indices.size())) {
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(looks::MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be made while `vao_` is bound; the draws
    // then bind `vao_` alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // Each pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, so
    // `vertices_` must still be bound.
    const auto attribute = [](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(looks::MeshVertex),
                              buffer_offset(offset));
    };
    attribute(0, 3, offsetof(looks::MeshVertex, position));
    attribute(1, 3, offsetof(looks::MeshVertex, normal));
    attribute(2, 2, offsetof(looks::MeshVertex, uv));
    attribute(3, 3, offsetof(looks::MeshVertex, outline));
    // Unbound so that a later element buffer binding cannot replace the one recorded here.
    glBindVertexArray(0);
}

void GpuMesh::draw_submesh(size_t index) const {
    if (index >= submeshes_.size() || submeshes_[index].count == 0)
        return;
    glBindVertexArray(vao_.get());
    // `first` counts indices but GL wants a byte offset: a `first` of 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(submeshes_[index].count), GL_UNSIGNED_INT,
                   buffer_offset(static_cast<size_t>(submeshes_[index].first) * sizeof(uint32_t)));
}

// One call covers the whole index buffer, whatever the sub-mesh ranges.
void GpuMesh::draw_all() const {
    glBindVertexArray(vao_.get());
    glDrawElements(GL_TRIANGLES, index_count_, GL_UNSIGNED_INT, nullptr);
}

} // namespace render_gl
