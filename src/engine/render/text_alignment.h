// TextAlignment: where text sits in its box, for world labels and UI text alike.
#pragma once

namespace engine {

enum class HorizontalAlignment { left, center, right };
enum class VerticalAlignment { top, middle, bottom };

struct TextAlignment {
    HorizontalAlignment horizontal = HorizontalAlignment::center;
    VerticalAlignment vertical = VerticalAlignment::middle;

    static constexpr TextAlignment centered() { return {}; }
    constexpr bool operator==(const TextAlignment&) const = default;
};

} // namespace engine
