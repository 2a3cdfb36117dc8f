// Drawing the procedural textures pixel by pixel.
#include "looks/ProceduralTexture.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace looks {
namespace {

constexpr int size = 128;

// Fills an image from a function of (u, v) in [0, 1) answering a brightness in [0, 1].
TextureImage fill(const std::function<float(float, float)>& shade) {
    TextureImage image{size, size, std::vector<uint8_t>(static_cast<size_t>(size * size * 4))};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Four samples a pixel keep the pattern's edges smooth before mipmapping.
            float sum = 0.0f;
            for (int s = 0; s < 4; ++s) {
                const int column = s % 2;
                const int row = s / 2;
                const float u = (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(column)) / size;
                const float v = (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(row)) / size;
                sum += shade(u, v);
            }
            const auto level =
                static_cast<uint8_t>(std::floor(std::clamp(sum * 0.25f, 0.0f, 1.0f) * 255.0f + 0.5f));
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * size + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = level;
            p[3] = 255;
        }
    }
    return image;
}

float wrap(float x) {
    return x - std::floor(x);
}

// 1 inside a band of `width` (a fraction of the period) around each whole number of `x`, else 0.
float band(float x, float width) {
    const float d = std::fabs(wrap(x + 0.5f) - 0.5f);
    return d < width * 0.5f ? 1.0f : 0.0f;
}

// A small deterministic value noise, tiling over `cells`.
float value_noise(float u, float v, int cells) {
    const auto hash = [cells](int x, int y) {
        x = ((x % cells) + cells) % cells;
        y = ((y % cells) + cells) % cells;
        uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
    };
    const float x = u * static_cast<float>(cells);
    const float y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    const float sx = fx * fx * (3 - 2 * fx);
    const float sy = fy * fy * (3 - 2 * fy);
    const float a = hash(x0, y0) + (hash(x0 + 1, y0) - hash(x0, y0)) * sx;
    const float b = hash(x0, y0 + 1) + (hash(x0 + 1, y0 + 1) - hash(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

} // namespace

std::optional<TextureLook> texture_look_named(std::string_view name) {
    if (name == "stripes")
        return TextureLook::stripes;
    if (name == "arrows" || name == "chevrons")
        return TextureLook::arrows;
    if (name == "checker")
        return TextureLook::checker;
    if (name == "dots")
        return TextureLook::dots;
    if (name == "grid" || name == "tile")
        return TextureLook::grid;
    if (name == "noise")
        return TextureLook::noise;
    if (name == "wood")
        return TextureLook::wood;
    return std::nullopt;
}

TextureImage make_texture(TextureLook look) {
    switch (look) {
        case TextureLook::stripes:
            // Diagonal bands: scrolling along v shows them marching across the surface.
            return fill([](float u, float v) { return 0.6f + 0.4f * band((u + v) * 4.0f, 0.5f); });
        case TextureLook::arrows:
            // Chevrons pointing towards +v, two a tile, so a growing v offset moves them forwards.
            return fill([](float u, float v) {
                const float along = v * 2.0f + std::fabs(u - 0.5f) * 1.2f;
                return 0.5f + 0.5f * band(along, 0.42f);
            });
        case TextureLook::checker:
            return fill([](float u, float v) {
                return ((static_cast<int>(u * 4) + static_cast<int>(v * 4)) % 2) ? 0.78f : 1.0f;
            });
        case TextureLook::dots:
            return fill([](float u, float v) {
                const float du = wrap(u * 4.0f) - 0.5f;
                const float dv = wrap(v * 4.0f) - 0.5f;
                return du * du + dv * dv < 0.09f ? 0.72f : 1.0f;
            });
        case TextureLook::grid:
            // A tile with a darker joint round its edge and a faint bevel inside it.
            return fill([](float u, float v) {
                const float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
                if (edge < 0.03f)
                    return 0.7f;
                if (edge < 0.07f)
                    return 0.92f;
                return 1.0f;
            });
        case TextureLook::noise:
            return fill([](float u, float v) { return 0.82f + 0.18f * value_noise(u, v, 16); });
        case TextureLook::wood:
            return fill([](float u, float v) {
                const float grain = std::sin((v * 6.0f + value_noise(u, v, 8) * 1.5f) * 6.2831853f);
                return 0.8f + 0.1f * grain + 0.1f * value_noise(u * 4.0f, v, 32);
            });
    }
    return {};
}

} // namespace looks
