// ProceduralTexture: the textures materials name ("stripes", "arrows", "checker", …), made in code.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace desktop {

// RGBA, 8 bits a channel, rows from the bottom (texture coordinate v = 0) up. Patterns are light
// on white, so a material's colour tints them; every pattern tiles, since offsets scroll it.
struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Nothing for a name this frontend does not know (the material then draws as a plain colour).
std::optional<TextureImage> make_procedural_texture(std::string_view name);

} // namespace desktop
