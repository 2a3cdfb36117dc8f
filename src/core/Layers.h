// Layers: the project's physics layers by name and by number (the engine's layer table holds the same).
#pragma once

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
};
