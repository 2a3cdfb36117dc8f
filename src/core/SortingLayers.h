// SortingLayers: the sorting layers that order flat things (UI, sprites) drawn over each other.
#pragma once

struct SortingLayers {
    static constexpr const char* DEFAULT = "Default";
    static constexpr int DEFAULT_INT = 0;
};
