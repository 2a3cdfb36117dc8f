// Scenes: the names of the game's scenes.
#pragma once

struct Scenes {
    static constexpr const char* MAIN = "Main";
};
