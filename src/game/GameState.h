// GameState: the states of the game's flow, with their printable names.
#pragma once

#include <cstdint>
#include <string>

#include "core/TypeName.h"

// Stored as a 32-bit signed integer; the values are fixed, scene data and the log rely on them.
// The game itself only enters Menu, PreGameplay, Gameplay, GameOverWin and GameOverLose.
enum class GameState : std::int32_t {
    SplashScreen = 0,
    Settings = 1,
    PreGameplay = 2,
    Gameplay = 3,
    PostGameplay = 4,
    Pause = 5,
    Menu = 6,
    GameOverWin = 7,
    GameOverLose = 8,
    Yardstick = 9,
};

// The enumerator's name ("Menu", "GameOverWin"), as the state-change log line and the trace print
// it; a value outside the enumeration prints as its number.
std::string GameStateName(GameState state);

// Listener signatures print as "void(GameState, GameState)".
template <>
struct TypeName<GameState> {
    static std::string Get() { return "GameState"; }
};
