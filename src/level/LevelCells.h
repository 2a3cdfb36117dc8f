// LevelCells: what each character of a level file's board stands for.
#pragma once

#include <optional>
#include <string_view>

#include "level/LevelData.h"

namespace LevelCells {

// What a board character stands for.
enum class CellKind {
    Space,
    Floor,
    Wall,
    Ball,
    MovingBall,
    Obstacle,
    Switch,
    Coin,
    ChestWithCoins,
    Chest,
    Spawner
};

// The kind of a board character; nothing for a character no board may hold.
std::optional<CellKind> KindOf(char c);
// Text made only of board characters (and tabs, refused later with their own message), so that a
// colon in it is a misplaced one rather than a header's.
bool LooksLikeBoard(std::string_view text);
// The value of a ball's letter, small or capital: 'a' is 2, 'b' 4, … 'k' 2048.
int BallValue(char c);

} // namespace LevelCells
