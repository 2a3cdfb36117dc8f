// LevelTile: theming a tile's material slots.
#include "board/LevelTile.h"

#include "board/ColorThemeSO.h"
#include "engine/render/mesh_renderer.h"

// Rewrites a copy of the renderer's material list and hands the whole list back, since changes to
// the copy alone would not show. Without a renderer nothing happens. With three entries and two
// slots, the third entry is ignored; with one entry, the second slot keeps its material.
void LevelTile::ApplyColorTheme(const ColorThemeSO& colorTheme) {
    engine::MeshRenderer* renderer = Renderer.get();
    if (!renderer)
        return;
    std::vector<engine::MaterialPtr> materials = renderer->shared_materials();
    for (size_t i = 0; i < MaterialTypes.size() && i < materials.size(); ++i) {
        switch (MaterialTypes[i]) {
            case MaterialType::OuterWall:
                materials[i] = colorTheme.OuterWallMaterial;
                break;
            case MaterialType::InnerWall:
                materials[i] = colorTheme.InnerWallMaterial;
                break;
            default:
                materials[i] = colorTheme.FloorMaterial;
                break;
        }
    }
    renderer->set_shared_materials(std::move(materials));
}
