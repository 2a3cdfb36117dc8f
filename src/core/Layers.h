// Layers: the game's physics layers by name and by number, and the layer table that holds them.
#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/physics/layers.h"

// Casts build their masks from the names; objects are put on a layer by its number.
struct Layers {
    static constexpr const char* DEFAULT = "Default";
    static constexpr const char* TRANSPARENT_FX = "TransparentFX";
    static constexpr const char* IGNORE_RAYCAST = "Ignore Raycast";
    static constexpr const char* WALL = "Wall";
    static constexpr const char* WATER = "Water";
    static constexpr const char* UI = "UI";
    static constexpr const char* BALL = "Ball";
    static constexpr const char* FLOOR = "Floor";
    static constexpr const char* PROPS = "Props";

    static constexpr int DEFAULT_INT = 0;
    static constexpr int TRANSPARENT_FX_INT = 1;
    static constexpr int IGNORE_RAYCAST_INT = 2;
    static constexpr int WALL_INT = 3;
    static constexpr int WATER_INT = 4;
    static constexpr int UI_INT = 5;
    static constexpr int BALL_INT = 6;
    static constexpr int FLOOR_INT = 7;
    static constexpr int PROPS_INT = 8;

    // Every name above in its slot; the other slots unnamed. Built once, never changed, so masks
    // built from it agree in every run, test and tool.
    static const engine::LayerTable& Table();
    // The layers with these names in the game's table; an unknown name contributes nothing.
    static engine::LayerMask Mask(std::initializer_list<std::string_view> names);
};
