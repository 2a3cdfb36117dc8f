// GameState names.
#include "game/GameState.h"

// Turns a state into its printable name. The switch has no default, so a compiler can warn when a
// new enumerator lacks a case here.
std::string GameStateName(GameState state) {
    switch (state) {
        case GameState::SplashScreen:
            return "SplashScreen";
        case GameState::Settings:
            return "Settings";
        case GameState::PreGameplay:
            return "PreGameplay";
        case GameState::Gameplay:
            return "Gameplay";
        case GameState::PostGameplay:
            return "PostGameplay";
        case GameState::Pause:
            return "Pause";
        case GameState::Menu:
            return "Menu";
        case GameState::GameOverWin:
            return "GameOverWin";
        case GameState::GameOverLose:
            return "GameOverLose";
        case GameState::Yardstick:
            return "Yardstick";
    }
    // Reached only by a number with no enumerator, such as 12, which prints as "12".
    return std::to_string(static_cast<std::int32_t>(state));
}
