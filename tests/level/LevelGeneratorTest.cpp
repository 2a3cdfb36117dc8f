// The generator and the board of the day: the same board for the same seed or date, boards that pass
// the gates and every shipping check, and refusals of impossible options and days.
#include "level/LevelGenerator.h"
#include "level/DailyLevel.h"
#include "level/LevelCheck.h"
#include "level/LevelSolver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

GeneratorOptions Small(std::uint64_t seed) {
    GeneratorOptions o;
    o.Seed = seed;
    o.Target = 64;
    o.Merges = 3;
    o.MinPar = 6;
    o.MaxPar = 10;
    o.Candidates = 2000;
    return o;
}

void ExpectShippable(const LevelData& level, int par) {
    EXPECT_TRUE(CheckLevel(level).empty());
    const LevelRating rating = RateLevel(level);
    EXPECT_EQ(rating.Par, par);
    EXPECT_TRUE(GateProblems(level, rating, false).empty());
    EXPECT_EQ(level.MovesForStars, StarsForShortest(par));
}

TEST(LevelGenerator, ASeedMakesTheSameBoardThatPassesTheGates) {
    const std::optional<GeneratedLevel> first = GenerateLevel(Small(3));
    const std::optional<GeneratedLevel> again = GenerateLevel(Small(3));
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->Text, again->Text);
    EXPECT_EQ(first->Candidates, 2000);
    ASSERT_TRUE(first->PassesGates);
    ExpectShippable(first->Level, first->Rating.Par);
    EXPECT_EQ(first->Level.LevelTarget(), 64);
    EXPECT_EQ(first->Text.rfind(
                  ":: made by doubleroll-levels generate " + GeneratorCommandLine(Small(3)) + "\n", 0),
              0u);

    const std::optional<GeneratedLevel> other = GenerateLevel(Small(4));
    ASSERT_TRUE(other);
    EXPECT_NE(first->Text, other->Text);
}

// The game makes a board a few candidates at a time between frames: however the search is cut up, it
// rates the same boards in the same order and ends on the same board.
TEST(LevelGenerator, ASearchCutIntoStepsMakesTheSameBoard) {
    const std::optional<GeneratedLevel> whole = GenerateLevel(Small(3));
    ASSERT_TRUE(whole);
    for (const int step : {1, 37}) {
        LevelSearch search(Small(3));
        int calls = 1;
        while (!search.Advance(step))
            ++calls;
        EXPECT_EQ(calls, (2000 + step - 1) / step) << step;
        const std::optional<GeneratedLevel> made = search.TakeResult();
        ASSERT_TRUE(made) << step;
        EXPECT_EQ(made->Text, whole->Text) << step;
        EXPECT_EQ(made->Candidates, 2000);
    }
    GeneratorOptions impossible = Small(1);
    impossible.Width = 12;
    LevelSearch refused(impossible);
    EXPECT_TRUE(refused.Done());
    EXPECT_FALSE(refused.TakeResult());
}

TEST(LevelGenerator, ThingsOnTheBoardArePartOfTheWin) {
    GeneratorOptions o = Small(5);
    o.Switches = 2;
    o.Obstacles = 2;
    o.Coins = 1;
    const std::optional<GeneratedLevel> level = GenerateLevel(o);
    ASSERT_TRUE(level && level->PassesGates);
    EXPECT_EQ(level->Rating.Used, level->Rating.OnBoard);
    EXPECT_EQ(level->Rating.OnBoard, (LevelMechanics{true, false, true, true}));
}

TEST(LevelGenerator, RefusesWhatNoBoardCanBe) {
    GeneratorOptions o = Small(1);
    o.Width = 12; // no camera size
    EXPECT_FALSE(GenerateLevel(o));
    o = Small(1);
    o.Target = 96; // not a ball value
    EXPECT_FALSE(GenerateLevel(o));
    o.Target = 4096; // would need a ball of 2048 to make
    EXPECT_FALSE(GenerateLevel(o));
    o = Small(1);
    o.Merges = 6; // 64 >> 6 is below the smallest ball
    EXPECT_FALSE(GenerateLevel(o));
    o = Small(1);
    o.Height = 12; // taller than a 7-wide camera shows
    EXPECT_FALSE(GenerateLevel(o));
}

TEST(DailyLevel, EachDayHasItsOwnBoardTheSameEverywhere) {
    EXPECT_EQ(DailySeed(2027, 1, 3), 20270103u);
    const std::optional<DailyLevel> today = MakeDailyLevel(2027, 1, 3);
    ASSERT_TRUE(today);
    EXPECT_EQ(today->Seed, 20270103u);
    // The board of this day, as every build on every machine makes it: a change here changes the
    // board players get that day, on whichever version they play.
    const std::string rows =
        "########\n#------#\n#------#\n#!g--j-#\n#---h--#\n#---G-!#\n#--i---#\n##--#--#\n"
        "#------#\n#------#\n#f#--i-#\n########\n";
    EXPECT_NE(today->Text.find("\n\n" + rows), std::string::npos) << today->Text;
    EXPECT_EQ(today->Par, 11);
    EXPECT_EQ(today->Level.LevelTarget(), 2048);
    EXPECT_EQ(MakeDailyLevel(2027, 1, 3)->Text, today->Text);

    for (const auto& [month, day] : {std::pair{1, 4}, {2, 28}, {7, 19}}) {
        const std::optional<DailyLevel> daily = MakeDailyLevel(2027, month, day);
        ASSERT_TRUE(daily);
        EXPECT_NE(daily->Text, today->Text);
        ExpectShippable(daily->Level, daily->Par);
        EXPECT_EQ(SolveLevel(daily->Level).Moves.size(), static_cast<std::size_t>(daily->Par));
    }
}

TEST(DailyLevel, TheBoardMadeInStepsIsTheDaysBoard) {
    const std::optional<DailyLevel> whole = MakeDailyLevel(2027, 1, 3);
    ASSERT_TRUE(whole);
    DailyLevelMaker maker(2027, 1, 3);
    while (!maker.Advance(50)) {}
    const std::optional<DailyLevel> made = maker.Take();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Text, whole->Text);
    EXPECT_EQ(made->Par, whole->Par);
    EXPECT_FALSE(maker.Take()) << "taken once";

    DailyLevelMaker none(2027, 2, 30);
    EXPECT_TRUE(none.Advance(1));
    EXPECT_FALSE(none.Take());
}

TEST(DailyLevel, DaysThatDoNotExistHaveNoBoard) {
    EXPECT_TRUE(MakeDailyLevel(2028, 2, 29)) << "a leap day";
    for (const auto& [year, month, day] : {std::tuple{2027, 2, 29},
                                           {2100, 2, 29},
                                           {2027, 13, 1},
                                           {2027, 0, 1},
                                           {2027, 4, 31},
                                           {2027, 1, 0},
                                           {0, 1, 1}}) {
        EXPECT_EQ(DailySeed(year, month, day), 0u) << year << '-' << month << '-' << day;
        EXPECT_FALSE(MakeDailyLevel(year, month, day));
    }
}

} // namespace
