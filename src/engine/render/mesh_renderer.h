// MeshRenderer: draws a built-in or named mesh at its object's pose with shared materials.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {

// Built-in shapes fit the unit cube centred on the object's origin: cube 1x1x1; sphere of diameter
// 1; plane 1x1 in x-z facing up; quad 1x1 in x-y facing -z (towards a camera looking along +z);
// cylinder and capsule of diameter 1 and height 1 along y; rounded cube 1x1x1 with softened edges.
// `named` is a mesh the frontend builds by a name the program gives it.
enum class MeshShape { cube, sphere, plane, quad, cylinder, capsule, rounded_cube, named };

std::string_view mesh_shape_name(MeshShape shape);

class MeshRenderer : public Component {
public:
    MeshShape mesh() const { return mesh_; }
    // A built-in shape; the mesh name is cleared.
    void set_mesh(MeshShape shape);
    // Empty for built-in shapes.
    const std::string& mesh_name() const { return mesh_name_; }
    void set_named_mesh(std::string name);

    // One material per sub-mesh slot, in slot order: slot i colours sub-mesh i (built-in shapes have
    // one; a named mesh may have more, say a wall's top and sides). A slot may hold none (drawn in
    // the frontend's fallback look); slots beyond the mesh's sub-meshes are not drawn. To change
    // one slot, take a copy, change it and give the copy back.
    const std::vector<MaterialPtr>& shared_materials() const { return materials_; }
    void set_shared_materials(std::vector<MaterialPtr> materials) { materials_ = std::move(materials); }
    // Slot 0, or none when the renderer has no slots.
    MaterialPtr shared_material() const { return materials_.empty() ? nullptr : materials_.front(); }
    // Puts `material` into slot 0, adding the slot if there is none; other slots stay.
    void set_shared_material(MaterialPtr material);
    size_t material_count() const { return materials_.size(); }

    // Drawn only while visible and enabled on an active object.
    bool visible() const { return visible_; }
    void set_visible(bool visible) { visible_ = visible; }
    bool cast_shadows() const { return cast_shadows_; }
    void set_cast_shadows(bool cast) { cast_shadows_ = cast; }
    bool receive_shadows() const { return receive_shadows_; }
    void set_receive_shadows(bool receive) { receive_shadows_ = receive; }

    // Visible, enabled and on an active object: what the frontend draws.
    bool drawn() const { return visible_ && active_and_enabled(); }

private:
    MeshShape mesh_ = MeshShape::cube;
    std::string mesh_name_;
    std::vector<MaterialPtr> materials_;
    bool visible_ = true;
    bool cast_shadows_ = true;
    bool receive_shadows_ = true;
};

} // namespace engine
