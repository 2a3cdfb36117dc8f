// GUIPanelAnimType: how a panel hides: with a fade, or at once.
#pragma once

#include <cstdint>

// Showing always fades; this only picks the hide.
enum class GUIPanelAnimType : std::int32_t {
    Fade = 0,
    Pop = 1,
};
