// LevelCheck: the rules a level must keep to be shipped, beyond reading cleanly.
#pragma once

#include "level/LevelFormat.h"
#include "level/LevelSolver.h"

#include <vector>

// The board widths the pack is made of: the framing fits `size` cells across the screen, so a board
// is framed at its own width.
constexpr bool IsKnownCameraSize(float size) {
    return size == 7 || size == 8 || size == 9 || size == 10 || size == 11;
}

// The star move counts that go with a shortest solution: the shortest itself, +2 and +5.
std::vector<int> StarsForShortest(int shortestMoves);

// Every problem found, one message each, in file order where there is one. Explores every reachable
// state (within `solverLimit`): switch loops, slides that meet nothing, and whether the level can be won.
// The board must also read well at the camera's framing (see ReadabilityProblems).
std::vector<LevelFormatError> CheckLevel(const LevelData& level,
                                         std::size_t solverLimit = SolverOptions{}.StateLimit);

// The problems that make a level unplayable, not merely unshippable: direction switches that send the
// ball round a loop for ever (explored within `solverLimit` states; a board past it is taken as it
// is). The game refuses a level file with one, as CheckLevel does, in the same words.
std::vector<LevelFormatError> PlayProblems(const LevelData& level, std::size_t solverLimit);

// The problem with the level's Stars header, if any, given a solution of `shortestMoves`.
std::optional<LevelFormatError> CheckStars(const LevelData& level, int shortestMoves);
