// LevelCheck: the rules a level must keep to be shipped, beyond reading cleanly.
#pragma once

#include "level/LevelFormat.h"
#include "level/LevelSolver.h"

#include <vector>

// The camera framing knows these sizes; any other would be framed as if the screen were always wide.
constexpr bool IsKnownCameraSize(float size) {
    return size == 7 || size == 8 || size == 9 || size == 10 || size == 11;
}

// The star move counts that go with a shortest solution: the shortest itself, +2 and +5.
std::vector<int> StarsForShortest(int shortestMoves);

// Every problem found, one message each, in file order where there is one. Explores every reachable
// state (within `solverLimit`): switch loops, slides that meet nothing, and whether the level can be won.
std::vector<LevelFormatError> CheckLevel(const LevelData& level,
                                         std::size_t solverLimit = SolverOptions{}.StateLimit);

// The problem with the level's Stars header, if any, given a solution of `shortestMoves`.
std::optional<LevelFormatError> CheckStars(const LevelData& level, int shortestMoves);
