// MeshRenderer mesh and material slots.
#include "engine/render/mesh_renderer.h"

namespace engine {

// Names the shapes, and keeps the mesh choice, its name and the material slots consistent as
// callers change them.
std::string_view mesh_shape_name(MeshShape shape) {
    switch (shape) {
        case MeshShape::cube:
            return "cube";
        case MeshShape::sphere:
            return "sphere";
        case MeshShape::plane:
            return "plane";
        case MeshShape::quad:
            return "quad";
        case MeshShape::cylinder:
            return "cylinder";
        case MeshShape::capsule:
            return "capsule";
        case MeshShape::rounded_cube:
            return "rounded_cube";
        case MeshShape::named:
            return "named";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "cube";
}

void MeshRenderer::set_mesh(MeshShape shape) {
    mesh_ = shape;
    // Asking for `named` here leaves the stored name as it is.
    if (shape != MeshShape::named)
        mesh_name_.clear();
}

void MeshRenderer::set_named_mesh(std::string name) {
    mesh_ = MeshShape::named;
    mesh_name_ = std::move(name);
}

void MeshRenderer::set_shared_material(MaterialPtr material) {
    // front() on an empty vector is undefined, so the first material adds the slot, even when it
    // is null.
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_.front() = std::move(material);
}

} // namespace engine
