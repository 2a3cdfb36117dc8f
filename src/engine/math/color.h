// Linear RGBA colours with components in [0, 1].
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // "#rrggbb" or "#rrggbbaa" (the # is optional); nothing for anything else.
    static std::optional<Color> from_hex(std::string_view text);
    std::string to_hex() const;

    static Color lerp(Color a, Color b, float t);
    Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;
};

} // namespace engine
