// Colour parsing and blending.
#include "engine/math/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// Converts colours between hex text and float components, and blends them; from_hex relies on the
// -1 returned here to reject bad digits.
int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<Color> Color::from_hex(std::string_view text) {
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8)
        return std::nullopt;
    // Alpha starts at 1 because six-digit text never fills the fourth part.
    float parts[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        const int hi = hex_digit(text[2 * i]);
        const int lo = hex_digit(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // "80" gives 8 * 16 + 0 = 128, stored as about 0.502.
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

std::string Color::to_hex() const {
    // Clamping first keeps each value within two hex digits, so '#', eight digits and the
    // terminator exactly fill `buf`.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

Color Color::lerp(Color a, Color b, float t) {
    // Without the clamp, t outside [0, 1] would extrapolate past the end colours.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace engine
