// The solver: shortest wins, unsolvable boards, the state limit, and the counts of a full search.
#include "level/LevelSolver.h"
#include "level/LevelFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string LevelFixtures = std::string(DOUBLEROLL_TEST_FIXTURES) + "/levels";

LevelData Board(const std::string& rows) {
    const LevelParseResult result = ParseLevel("Format: 1\nCameraSize: 7\n" + rows, "solver.level");
    EXPECT_TRUE(result) << result.Error->ToString();
    return result.Level.value_or(LevelData{});
}

using D = LevelDirection;

TEST(LevelSolver, FindsTheShortestWinInDirectionOrder) {
    // Right, Left, Down wins too; Right, Down, Left comes first in Up, Down, Left, Right order.
    const SolveResult result = SolveLevel(Board("######\n#A--a#\n#----#\n#b---#\n######\n"));
    ASSERT_EQ(result.Outcome, SolveOutcome::Solved);
    EXPECT_EQ(result.Moves, (std::vector<D>{D::Right, D::Down, D::Left}));

    const SolveResult oneSwipe = SolveLevel(Board("#####\n#Aa-#\n#####\n"));
    EXPECT_EQ(oneSwipe.Moves, (std::vector<D>{D::Right}));
}

TEST(LevelSolver, ReportsUnsolvableBoardsAndTheStatesSearched) {
    const SolveResult result = SolveLevel(Board("#####\n#A-b#\n#####\n"));
    EXPECT_EQ(result.Outcome, SolveOutcome::Unsolvable);
    EXPECT_TRUE(result.Moves.empty());
    EXPECT_EQ(result.StatesSearched, 2u);

    // The only way on runs into the obstacle: losing is not winning.
    EXPECT_EQ(SolveLevel(Board("######\n#A-!a#\n######\n")).Outcome, SolveOutcome::Unsolvable);
    // A merge that does not make the target is not a win.
    EXPECT_EQ(SolveLevel(Board("#######\n#A-a-c#\n#######\n")).Outcome, SolveOutcome::Unsolvable);
}

TEST(LevelSolver, CountsDeadEndsLossesAndPickups) {
    const LevelParseResult parsed = LoadLevelFile(LevelFixtures + "/dead_ends.level");
    ASSERT_TRUE(parsed) << parsed.Error->ToString();
    const SolveResult result = SolveLevel(*parsed.Level, {SolverOptions{}.StateLimit, true});
    ASSERT_EQ(result.Outcome, SolveOutcome::Solved);
    EXPECT_EQ(result.Moves, (std::vector<D>{D::Left, D::Right}));
    EXPECT_EQ(result.StatesSearched, 6u);
    EXPECT_EQ(result.DeadStates, 2u) << "both resting places in the lower room";
    EXPECT_EQ(result.LosingMoves, 1u) << "up from the lower room's right end";
    EXPECT_EQ(result.LosingFirstMoves, 0u);
    EXPECT_EQ(result.CoinsCollected, 2);
    EXPECT_EQ(result.ChestsBurst, 1);
    EXPECT_EQ(result.ChestsWithCoinsBurst, 1);
    EXPECT_TRUE(result.Loops.empty());
    EXPECT_TRUE(result.OpenSlides.empty());

    const SolveResult limited = SolveLevel(*parsed.Level, {3, false});
    EXPECT_EQ(limited.Outcome, SolveOutcome::StateLimitReached);
    EXPECT_LE(limited.StatesSearched, 3u);
}

TEST(LevelSolver, RefusesMoreBallsThanItTracks) {
    std::string rows = std::string(12, '#') + "\n";
    for (int r = 0; r < 5; ++r)
        rows += "#" + std::string(10, r == 0 ? 'a' : 'b') + "#\n";
    rows[14] = 'A';
    rows += std::string(12, '#') + "\n";
    EXPECT_EQ(SolveLevel(Board(rows)).Outcome, SolveOutcome::TooManyBalls);
}

} // namespace
