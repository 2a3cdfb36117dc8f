// DirectionSwitch: the arrow slot's material.
#include "board/DirectionSwitch.h"

#include "board/AssetsConfiguration.h"
#include "engine/render/mesh_renderer.h"

void DirectionSwitch::on_create() {
    engine::MeshRenderer* renderer = Renderer.get();
    if (!renderer)
        return;
    std::vector<engine::MaterialPtr> materials = renderer->shared_materials();
    // A mesh authored with one slot gets its second here rather than an out-of-range write.
    if (materials.size() < 2)
        materials.resize(2);
    materials[1] = AssetsConfiguration::instance().DirectionSwitchMaterial;
    renderer->set_shared_materials(std::move(materials));
}
