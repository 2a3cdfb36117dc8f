// PanelType: whether a panel is a screen or a popup, which picks its fade durations.
#pragma once

#include <cstdint>

// Only the durations depend on it; the panel system treats every identifier alike.
enum class PanelType : std::int32_t {
    Screen = 0,
    Popup = 1,
};
