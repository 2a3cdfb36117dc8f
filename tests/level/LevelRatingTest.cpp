// The rating on small boards whose every state is worked out by hand in the comments, and the gates.
#include "level/LevelRating.h"
#include "level/LevelFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

LevelData Board(const std::string& rows, const std::string& title = "") {
    const LevelParseResult result =
        ParseLevel("Format: 1\nTitle: " + title + "\nCameraSize: 7\n" + rows, "rating.level");
    EXPECT_TRUE(result) << result.Error->ToString();
    return result.Level.value_or(LevelData{});
}

using D = LevelDirection;

TEST(LevelRating, ABoardWithOneMovingSwipeIsWonByEveryPlayer) {
    // Right merges the 2 and makes the target 4; every other swipe meets a wall at once.
    const LevelRating r = RateLevel(Board("#####\n#Aa-#\n#####\n"));
    ASSERT_EQ(r.Outcome, SolveOutcome::Solved);
    EXPECT_EQ(r.Par, 1);
    EXPECT_EQ(r.ShortestWins, 1);
    EXPECT_EQ(r.States, 1u);
    EXPECT_EQ(r.DeadStates, 0u);
    EXPECT_EQ(r.CriticalSteps, 0);
    EXPECT_DOUBLE_EQ(r.RandomWinChance, 1.0);
    EXPECT_DOUBLE_EQ(r.GreedyWinChance, 1.0);
    EXPECT_EQ(r.Moves, (std::vector<D>{D::Right}));
    EXPECT_EQ(r.Used, LevelMechanics{});
}

TEST(LevelRating, AMergeToDeclineMakesDeadStatesAndACriticalStep) {
    // ########   S0: the 2 at column 2. Left merges the near 2 (S1, a 4 at column 1), from where the 4
    // #aA-a-b#   can only shuttle between columns 1 and 3 (S3): the far 2 stops it. Both are dead.
    // ########   Right merges the far 2 (S2, a 4 at column 4); then right wins on the 4, and left
    // stops on the near 2 at column 2 (S4), from where right wins too.
    const LevelRating r = RateLevel(Board("########\n#aA-a-b#\n########\n"));
    ASSERT_EQ(r.Outcome, SolveOutcome::Solved);
    EXPECT_EQ(r.Par, 2);
    EXPECT_EQ(r.Moves, (std::vector<D>{D::Right, D::Right}));
    EXPECT_EQ(r.ShortestWins, 1);
    EXPECT_EQ(r.States, 5u);
    EXPECT_EQ(r.DeadStates, 2u);
    EXPECT_DOUBLE_EQ(r.DeadShare(), 0.4);
    EXPECT_EQ(r.CriticalSteps, 1) << "the first step: left leaves no win; the second: left still wins";
    EXPECT_EQ(r.DeclinedMerges, 0) << "both steps take a merge";
    // Random: half the time left (lost for good), half right; from S2 every way wins within two.
    EXPECT_DOUBLE_EQ(r.RandomWinChance, 0.5);
    // Greedy: both first swipes merge, so it picks one of them at random.
    EXPECT_DOUBLE_EQ(r.GreedyWinChance, 0.5);
}

TEST(LevelRating, CountsEveryShortestWinAndFollowsRandomPlayStepByStep) {
    // #####  Right then down, or down then right, each reaching the 2 in the far corner: two
    // #A--#  shortest wins. From either corner one of the two moving swipes wins and the other goes
    // #-#-#  back to the start, so the chance s(k) of a win within k swipes from the start follows
    // #--a#  s(k) = s(k-1) + (1 - s(k-1)) / 2 every second swipe: within par + 5 = 7 it is 7/8.
    // #####
    const LevelRating r = RateLevel(Board("#####\n#A--#\n#-#-#\n#--a#\n#####\n"));
    ASSERT_EQ(r.Outcome, SolveOutcome::Solved);
    EXPECT_EQ(r.Par, 2);
    EXPECT_EQ(r.ShortestWins, 2);
    EXPECT_EQ(r.States, 3u);
    EXPECT_EQ(r.DeadStates, 0u);
    EXPECT_EQ(r.CriticalSteps, 0);
    EXPECT_DOUBLE_EQ(r.RandomWinChance, 7.0 / 8.0);
    // Greedy takes the winning merge in either corner, never the way back.
    EXPECT_DOUBLE_EQ(r.GreedyWinChance, 1.0);
}

TEST(LevelRating, AnObstacleBesideTheWinIsAvoidedAndMakesTheStepCritical) {
    // Left bursts the ball on the spikes, right wins: random play wins half the time, greedy always.
    const LevelRating r = RateLevel(Board("######\n#!A-a#\n######\n"));
    ASSERT_EQ(r.Outcome, SolveOutcome::Solved);
    EXPECT_EQ(r.CriticalSteps, 1);
    EXPECT_DOUBLE_EQ(r.RandomWinChance, 0.5);
    EXPECT_DOUBLE_EQ(r.GreedyWinChance, 1.0);
    EXPECT_TRUE(r.Used.Obstacle);
    EXPECT_TRUE(r.OnBoard.Obstacle);
    EXPECT_FALSE(r.Used.Switch);
}

TEST(LevelRating, SaysWhatTheShortestWinUsesAndWhatTheBoardHolds) {
    // Right passes over the chest with coins, turns down at the switch and merges the 2; the loose
    // coin lies off the way.
    const LevelRating r = RateLevel(Board("######\n#A&-v#\n#$--a#\n######\n"));
    ASSERT_EQ(r.Outcome, SolveOutcome::Solved);
    EXPECT_EQ(r.Par, 1);
    EXPECT_TRUE(r.Used.Switch);
    EXPECT_TRUE(r.Used.Chest);
    EXPECT_TRUE(r.Used.Coin) << "the chest's coins";
    EXPECT_FALSE(r.Used.Obstacle);
    EXPECT_EQ(r.OnBoard, (LevelMechanics{true, true, true, false}));
}

TEST(LevelRating, UnwinnableAndOverLargeBoardsAreNotRated) {
    EXPECT_EQ(RateLevel(Board("#####\n#A-b#\n#####\n")).Outcome, SolveOutcome::Unsolvable);
    const LevelRating limited = RateLevel(Board("#####\n#A--#\n#-#-#\n#--a#\n#####\n"), 2);
    EXPECT_EQ(limited.Outcome, SolveOutcome::StateLimitReached);
    EXPECT_EQ(limited.RandomWinChance, 0);
}

TEST(LevelRating, TitlesNameMechanicsByTheStartsOfWords) {
    struct Case {
        const char* title;
        LevelMechanics named;
    };
    const Case cases[] = {
        {"First roll", {}},
        {"Turn and turn again", {true, false, false, false}},
        {"Signposts", {true, false, false, false}},
        {"Return ticket", {}}, // "turn" inside a word names nothing
        {"Treasure run", {false, true, false, false}},
        {"Pocket money", {false, false, true, false}},
        {"Spikes and signs", {true, false, false, true}},
        {"CHESTS HOLD COINS", {false, true, true, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MechanicsNamedBy(c.title), c.named) << c.title;
}

TEST(LevelRating, GatesHoldLessonsToTheirTitleAndTheRestToEveryMeasure) {
    // Won by anyone, no switch touched: a lesson about switches fails, one about rolling passes.
    const LevelData rolling = Board("#####\n#Aa-#\n#####\n", "First roll");
    const LevelData switches = Board("#####\n#Aa-#\n#####\n", "Switches turn you");
    EXPECT_TRUE(GateProblems(rolling, RateLevel(rolling), true).empty());
    const std::vector<std::string> lesson = GateProblems(switches, RateLevel(switches), true);
    ASSERT_EQ(lesson.size(), 1u);
    EXPECT_EQ(lesson[0], "the title names direction switches, but the shortest win does without");

    // Past the lessons the same board fails the random, greedy and critical-step gates.
    const std::vector<std::string> hard = GateProblems(rolling, RateLevel(rolling), false);
    ASSERT_EQ(hard.size(), 3u);
    EXPECT_EQ(hard[0], "random swiping wins within 6 swipes 100.00 % of the time (at most 1.00 %)");
    EXPECT_EQ(hard[1], "greedy play wins within 50 swipes 100.00 % of the time (at most 5.00 %)");
    EXPECT_EQ(hard[2], "0 critical steps (at least 3)");

    const LevelData twoWays = Board("#####\n#A--#\n#-#-#\n#--a#\n#####\n");
    LevelGates loose;
    loose.MostRandomWinChance = 1;
    loose.MostGreedyWinChance = 1;
    loose.FewestCriticalSteps = 0;
    EXPECT_TRUE(GateProblems(twoWays, RateLevel(twoWays), false, loose).empty());
    loose.MostShortestWins = 1;
    EXPECT_EQ(GateProblems(twoWays, RateLevel(twoWays), false, loose),
              (std::vector<std::string>{"2 different shortest wins (at most 1)"}));
}

} // namespace
