// LevelSolver: breadth-first search for the shortest winning swipes of a level, and facts about its dead
// ends.
#pragma once

#include "level/LevelData.h"
#include "level/LevelGridModel.h"

#include <cstddef>
#include <vector>

struct SolverOptions {
    // Distinct board states the search may hold before it gives up.
    std::size_t StateLimit = 2'000'000;
    // Search every reachable state instead of stopping at the first win: needed for the counts of
    // dead ends and for finding every switch loop and open slide.
    bool ExploreAll = false;
};

enum class SolveOutcome {
    Solved,
    Unsolvable,
    StateLimitReached,
    TooManyBalls, // more balls than the search tracks (LevelGridModel::MaxBalls)
};

// A swipe that misbehaves: from the moving ball at FromCell, swiping Direction, the trouble is at AtCell
// (the switch met twice for a loop; the cell a cast started from when it met nothing).
struct SlideProblem {
    LevelCell FromCell;
    LevelDirection Direction = LevelDirection::Up;
    LevelCell AtCell;
};

struct SolveResult {
    SolveOutcome Outcome = SolveOutcome::Unsolvable;
    std::vector<LevelDirection> Moves; // the shortest win; the first in Up, Down, Left, Right order
    std::size_t StatesSearched = 0;

    // Along Moves: loose coins collected, chests burst (spawned ones included), chests among them with coins.
    int CoinsCollected = 0;
    int ChestsBurst = 0;
    int ChestsWithCoinsBurst = 0;

    // Filled by ExploreAll searches only.
    std::size_t DeadStates = 0;           // reachable states from which the level can no longer be won
    std::size_t LosingMoves = 0;          // swipes from reachable states that run into an obstacle
    std::size_t LosingFirstMoves = 0;     // of the four swipes from the start
    std::vector<SlideProblem> Loops;      // one per switch at which a loop closes
    std::vector<SlideProblem> OpenSlides; // casts that meet nothing within reach, one per start cell
};

SolveResult SolveLevel(const LevelData& level, const SolverOptions& options = {});

// The same search from a board part way through the level (a state of its grid model), for the
// player's tools: a shortest win from there, or proof that there is none. The target stays the
// level's own. Counts of dead ends and pickups are not filled.
SolveResult SolveLevelFrom(const LevelData& level, const GridState& start, const SolverOptions& options = {});
