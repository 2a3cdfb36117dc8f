// BoardAtRest: the board as it stands between two swipes, a value the scene gives and takes back, the
// level model searches and the undo list keeps.
#pragma once

#include "level/LevelData.h"
#include "level/LevelGridModel.h"

#include <cstdint>
#include <optional>
#include <vector>

// Everything a rest leaves on the board that a later swipe or the coin counter can tell apart. Lists
// are in the level's reading order (row, then column), so two rests of the same board compare equal
// whatever order the scene kept its objects in.
struct BoardAtRest {
    LevelBall Ball;                    // the player's ball: its cell and value
    std::vector<LevelBall> Balls;      // the other balls still on the board
    std::vector<LevelCell> Coins;      // loose coins not collected yet
    std::vector<LevelChest> Chests;    // chests not burst yet, a spawner's included
    std::vector<LevelSwitch> Switches; // each direction switch and the way it sends the ball
    std::int32_t CoinsThisTry = 0;     // coins counted since the try began (spent ones not taken off)

    bool operator==(const BoardAtRest&) const = default;

    // Sorts every list into reading order.
    void Normalise();
};

// The board as the level file lays it out, before any swipe.
BoardAtRest StartingBoard(const LevelData& level);

// The grid model's state for a board, or none when the board has a ball the level never had (on that
// cell, of that value) or the player's ball stands off the floor: such a board is not one of this
// level's, and nothing can be said of it.
std::optional<GridState> GridStateOf(const LevelGridModel& model, const BoardAtRest& board);

// What can still happen from a board.
enum class BoardProspect {
    Winnable, // Moves holds a shortest win
    Lost,     // no chain of swipes makes the target any more
    Unknown,  // the board is not the level's, or the search gave up before it knew
};

struct BoardOutlook {
    BoardProspect Prospect = BoardProspect::Unknown;
    std::vector<LevelDirection> Moves; // the solver's shortest win from the board, for Winnable
};

// Searches on from the board with the level's solver (a shortest win, or proof there is none). The
// search is bounded by `stateLimit` states so a frame never waits on a board it cannot finish.
BoardOutlook LookAhead(const LevelGridModel& model, const BoardAtRest& board,
                       std::size_t stateLimit = 200'000);
