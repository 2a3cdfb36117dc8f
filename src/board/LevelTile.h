// LevelTile: a wall or floor tile, naming the theme material that goes into each of its material slots.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class MeshRenderer;
}
struct ColorThemeSO;

class LevelTile : public engine::Component {
public:
    enum class MaterialType : std::int32_t { OuterWall = 0, InnerWall = 1, Floor = 2 };

    engine::Ref<engine::MeshRenderer> Renderer;
    // Entry i names the theme material of slot i; slots past the end keep what they have.
    std::vector<MaterialType> MaterialTypes;

    // Puts the theme's materials into the renderer's slots. Entries beyond the renderer's slots
    // are left out rather than growing the renderer.
    void ApplyColorTheme(const ColorThemeSO& colorTheme);
};
