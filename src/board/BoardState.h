// BoardState: the board at rest taken from the scene, and put back into it, for the player's tools.
#pragma once

#include "level/BoardAtRest.h"

class LevelManager;

namespace BoardState {

// The board as it stands now: the moving ball's cell and value, the balls, loose coins and chests
// still there, the switches, and the coins of the try (those still flying to the counter counted as
// if they had landed, since they will). Meant for a board at rest; none for a board without its
// level data or moving ball.
std::optional<BoardAtRest> Take(const LevelManager& level);

// Makes the scene's board `board` again, in place: the moving ball moves back and takes its value,
// balls absorbed since are made anew and balls the board lacks go, loose coins and chests come back
// (burst chests and coins still flying go, uncounted), the switches turn back, the waiting swipes
// are forgotten and the try's coins become the board's. The level is not loaded again: no state
// changes, nothing is broadcast or saved, and the swipes made stay counted. A moving ball that burst
// is made anew in its place, its pieces gone.
void Put(LevelManager& level, const BoardAtRest& board);

} // namespace BoardState
