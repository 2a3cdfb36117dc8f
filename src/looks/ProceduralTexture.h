// ProceduralTexture: the textures materials name, by a typed id, made in code.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace looks {

// RGBA, 8 bits a channel, rows from the bottom (texture coordinate v = 0) up. Patterns are light
// on white, so a material's colour tints them; every pattern tiles, since offsets scroll it.
struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

enum class TextureLook {
    stripes, // diagonal bands
    arrows,  // chevrons pointing towards +v, two a tile
    checker,
    dots,
    grid, // a tile with a darker joint round its edge
    noise,
    wood,
};

// The look a material's texture name (from the configuration) stands for: "stripes", "arrows" or
// "chevrons", "checker", "dots", "grid" or "tile", "noise", "wood". None for another name: the
// material then draws as a plain colour.
std::optional<TextureLook> texture_look_named(std::string_view name);

TextureImage make_texture(TextureLook look);

} // namespace looks
