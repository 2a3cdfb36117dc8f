// The grid model's slides: walls, balls, merges, obstacles, switches, loops and the cast's reach.
#include "level/LevelGridModel.h"
#include "level/LevelFormat.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A parse failure is recorded with EXPECT, because ASSERT cannot be used in a function that
// returns a value. The caller then goes on with an empty LevelData instead of reading an empty
// optional.
LevelData Board(const std::string& rows) {
    const LevelParseResult result = ParseLevel("Format: 1\nCameraSize: 7\n" + rows, "grid.level");
    EXPECT_TRUE(result) << result.Error->ToString();
    return result.Level.value_or(LevelData{});
}

TEST(LevelGridModel, EndsEachKindOfSlide) {
    struct Case {
        const char* name;
        const char* rows;
        LevelDirection direction;
        SlideEnd end;
        // Cells are column then row, counted from 0 with the outer wall included: in "#A---#" the
        // ball starts at {1, 1} and rests at {4, 1}.
        LevelCell cell; // where the ball ends
        int value;
        // Each switch that acts on the ball counts, even one pointing the way it already rolls, as
        // in "adjacent switch".
        int turns;
    };
    using D = LevelDirection;
    // The target is twice the largest ball, so the 'b' (4) in "#A-a-b#" raises it to 8 and making
    // a 4 is a Merge; without it, in "#Aa-#", the same 4 is a Win. In the loop case the ball turns
    // at column 3, turns back at column 6 and meets column 3 again, where the slide ends with 2
    // turns: the second arrival is not counted.
    const Case cases[] = {
        {"to the wall", "######\n#A---#\n######\n", D::Right, SlideEnd::Rest, {4, 1}, 2, 0},
        {"touching the wall", "######\n#A---#\n######\n", D::Left, SlideEnd::Rest, {1, 1}, 2, 0},
        {"other value stops in front", "#######\n#A--b-#\n#######\n", D::Right, SlideEnd::Rest, {3, 1}, 2, 0},
        {"same value merges on its cell",
         "#######\n#A-a-b#\n#######\n",
         D::Right,
         SlideEnd::Merge,
         {3, 1},
         4,
         0},
        {"merge to the target wins", "#####\n#Aa-#\n#####\n", D::Right, SlideEnd::Win, {2, 1}, 4, 0},
        {"obstacle loses in front of it",
         "#######\n#A--!-#\n#######\n",
         D::Right,
         SlideEnd::Lose,
         {3, 1},
         2,
         0},
        {"coins and chests never block",
         "#######\n#A$&%*#\n#######\n",
         D::Right,
         SlideEnd::Rest,
         {5, 1},
         2,
         0},
        {"switch turns on its own cell",
         "#######\n#A--v-#\n#-----#\n#######\n",
         D::Right,
         SlideEnd::Rest,
         {4, 2},
         2,
         1},
        {"switch into a wall keeps the ball on it",
         "#######\n#A--^-#\n#######\n",
         D::Right,
         SlideEnd::Rest,
         {4, 1},
         2,
         1},
        {"adjacent switch", "#####\n#A>-#\n#####\n", D::Right, SlideEnd::Rest, {3, 1}, 2, 1},
        {"switch sending the ball back", "######\n#A-<-#\n######\n", D::Right, SlideEnd::Rest, {1, 1}, 2, 1},
        {"switch chain", "#######\n#A--v-#\n#---<-#\n#######\n", D::Right, SlideEnd::Rest, {1, 2}, 2, 2},
        {"switch into a matching ball",
         "######\n#A-v-#\n#-ba-#\n#----#\n######\n",
         D::Right,
         SlideEnd::Merge,
         {3, 2},
         4,
         1},
        {"switch into an obstacle",
         "######\n#A-v-#\n#---!#\n#--!-#\n######\n",
         D::Right,
         SlideEnd::Lose,
         {3, 2},
         2,
         1},
        {"switches round a loop", "########\n#A->--<#\n########\n", D::Right, SlideEnd::Loop, {3, 1}, 2, 2},
    };
    for (const Case& c : cases) {
        const LevelGridModel model(Board(c.rows));
        const SlideResult slide = model.Slide(model.Start(), c.direction);
        EXPECT_EQ(slide.End, c.end) << c.name;
        // A state holds its cell as a single index, which CellOf turns back into column and row
        // for the comparison.
        EXPECT_EQ(model.CellOf(slide.State.Cell), c.cell) << c.name;
        EXPECT_EQ(slide.State.Value, c.value) << c.name;
        EXPECT_EQ(slide.Turns, c.turns) << c.name;
    }
}

TEST(LevelGridModel, AbsorbedBallsLeaveFloorBehind) {
    // A=2 takes a (2 -> 4) and later rolls straight over a's cell; then it takes b (4 -> 8) and wins.
    const LevelGridModel model(Board("#######\n#-a-A-#\n#b----#\n#######\n"));
    const SlideResult merged = model.Slide(model.Start(), LevelDirection::Left);
    ASSERT_EQ(merged.End, SlideEnd::Merge);
    // Remaining has one bit for each ball that can be absorbed: bit 0, for the 'a', is now clear,
    // and bit 1, for the 'b', is still set.
    EXPECT_EQ(merged.State.Remaining, 0b10u);
    const SlideResult toWall = model.Slide(merged.State, LevelDirection::Left);
    // From column 1 the ball must cross column 2, where the 'a' was, and reach the wall side at
    // column 5. A model that read the original board there, not Remaining, would stop or merge at
    // column 2.
    const SlideResult over = model.Slide(toWall.State, LevelDirection::Right);
    EXPECT_EQ(model.CellOf(over.State.Cell), (LevelCell{5, 1}));
    const SlideResult down = model.Slide(over.State, LevelDirection::Down);
    // The ball comes along row 2 from column 5 to the 'b' at column 1; 4 and 4 make 8, twice the
    // largest ball the board began with.
    const SlideResult win = model.Slide(down.State, LevelDirection::Left);
    EXPECT_EQ(win.End, SlideEnd::Win);
    EXPECT_EQ(win.State.Value, 8);
}

TEST(LevelGridModel, LeavesASwitchItRestsOnInAnyDirection) {
    const LevelGridModel model(Board("#######\n#A--^-#\n#-----#\n#######\n"));
    const SlideResult onSwitch = model.Slide(model.Start(), LevelDirection::Right);
    // The switch points up into the wall, so the ball stays on it. The next swipe depends on this
    // position, hence the ASSERT.
    ASSERT_EQ(model.CellOf(onSwitch.State.Cell), (LevelCell{4, 1}));
    const SlideResult down = model.Slide(onSwitch.State, LevelDirection::Down);
    EXPECT_EQ(down.Turns, 0) << "the switch under the ball does not turn it";
    EXPECT_EQ(model.CellOf(down.State.Cell), (LevelCell{4, 2}));
    // Back onto the switch from below: it turns the ball up, into the wall, so it stays on the switch.
    const SlideResult up = model.Slide(down.State, LevelDirection::Up);
    EXPECT_EQ(up.Turns, 1);
    EXPECT_EQ(model.CellOf(up.State.Cell), (LevelCell{4, 1}));
}

TEST(LevelGridModel, CastReachesTwentyCells) {
    // 24 is the length of the longest row below: "#A>", 20 floor cells and the closing wall.
    const std::string wall(24, '#');
    // The wall 20 cells away is met; 21 cells away it is not, and the swipe does nothing.
    const LevelGridModel reach(Board(wall + "\n#A" + std::string(19, '-') + "#\n" + wall + "\n"));
    const SlideResult met = reach.Slide(reach.Start(), LevelDirection::Right);
    EXPECT_EQ(met.End, SlideEnd::Rest);
    EXPECT_EQ(reach.CellOf(met.State.Cell), (LevelCell{20, 1}));

    // One more floor cell puts the wall at column 22, 21 cells from the ball at column 1.
    const LevelGridModel beyond(Board(wall + "\n#A" + std::string(20, '-') + "#\n" + wall + "\n"));
    const SlideResult abandoned = beyond.Slide(beyond.Start(), LevelDirection::Right);
    EXPECT_EQ(abandoned.End, SlideEnd::Abandoned);
    // An abandoned swipe hands back the very state it was given, and its End tells it apart from a
    // ball that rests where it was because it touches a wall.
    EXPECT_EQ(abandoned.State, beyond.Start());
    EXPECT_TRUE(abandoned.Passed.empty());

    // After a turn the cast that meets nothing leaves the ball on the switch.
    const LevelGridModel turned(Board(wall + "\n#A>" + std::string(20, '-') + "#\n" + wall + "\n"));
    // The first cast meets the switch at column 2, so the swipe has already moved the ball when
    // the second cast misses the wall at column 23, 21 cells on. That makes the end a Rest, with
    // LostAfterTurn telling it from an ordinary stop.
    const SlideResult lost = turned.Slide(turned.Start(), LevelDirection::Right);
    EXPECT_EQ(lost.End, SlideEnd::Rest);
    EXPECT_TRUE(lost.LostAfterTurn);
    EXPECT_EQ(turned.CellOf(lost.State.Cell), (LevelCell{2, 1}));
    EXPECT_EQ(lost.Passed, (std::vector<int>{turned.Index({2, 1})}));
}

TEST(LevelGridModel, ListsTheCellsPassed) {
    const LevelGridModel model(Board("#######\n#A$-v-#\n#---&-#\n#######\n"));
    const SlideResult slide = model.Slide(model.Start(), LevelDirection::Right);
    std::vector<LevelCell> cells;
    for (const int index : slide.Passed)
        cells.push_back(model.CellOf(index));
    // The starting cell is left out and the resting cell is included. The switch's cell, {4, 1},
    // appears once although one leg ends there and the next begins there.
    EXPECT_EQ(cells, (std::vector<LevelCell>{{2, 1}, {3, 1}, {4, 1}, {4, 2}}));
}

// The search's slide hops over the floor instead of walking it; from every state it reaches it must
// end every swipe where the cell-by-cell slide does.
void ExpectSearchSlidesAgree(const LevelData& level, const std::string& name) {
    const LevelGridModel model(level);
    std::vector<GridState> states{model.Start()};
    // The vector is both the queue and the record of states seen, and it grows while it is walked,
    // so it is indexed: push_back may move its storage and would invalidate iterators. The cap
    // bounds the work on large boards, where the linear search for duplicates grows costly.
    for (std::size_t at = 0; at < states.size() && at < 20000; ++at)
        for (const LevelDirection direction : AllLevelDirections) {
            const SlideResult full = model.Slide(states[at], direction);
            const SlideResult hop = model.SlideWithoutPath(states[at], direction);
            // An ASSERT here leaves only this helper, so the caller carries on with its next
            // board.
            ASSERT_EQ(hop.End, full.End) << name << " state " << at << " " << DirectionWord(direction);
            ASSERT_EQ(hop.State, full.State) << name << " state " << at << " " << DirectionWord(direction);
            ASSERT_EQ(hop.Turns, full.Turns) << name;
            ASSERT_EQ(hop.LostAfterTurn, full.LostAfterTurn) << name;
            ASSERT_EQ(hop.LoopSwitch, full.LoopSwitch) << name;
            // The path is the one result the two slides do not share: the search's version leaves
            // Passed empty.
            EXPECT_TRUE(hop.Passed.empty());
            // A won board has no further swipes to compare. Skipping known states lets the walk
            // run out, since a swipe that changes nothing returns its own state.
            if (full.End != SlideEnd::Win &&
                std::find(states.begin(), states.end(), full.State) == states.end())
                states.push_back(full.State);
        }
}

TEST(LevelGridModel, TheSearchSlideEndsWhereTheFullSlideDoes) {
    const std::string wall(24, '#');
    const char* boards[] = {
        "#######\n#A$-v-#\n#---&-#\n#######\n",
        "#######\n#A>--v#\n#-^--<#\n#-a-b-#\n#######\n", // a loop of switches
        "########\n#aA-a-b#\n########\n",                // absorbed balls passed over later
        "######\n#!A-a#\n######\n",
    };
    // The rows double as the name, so a failure prints the board it happened on.
    for (const char* rows : boards)
        ExpectSearchSlidesAgree(Board(rows), rows);
    // The reach: 20 cells met, 21 not, also after an absorbed ball and after a turn.
    for (const std::string& row : {"#A" + std::string(19, '-') + "#", "#A" + std::string(20, '-') + "#",
                                   "#Aa" + std::string(18, '-') + "b#", "#Aa" + std::string(19, '-') + "b#",
                                   "#A>" + std::string(19, '-') + "#", "#A>" + std::string(20, '-') + "#",
                                   // more switches in one swipe than the walk keeps in place
                                   "#A" + std::string(18, '>') + "---#"})
        ExpectSearchSlidesAgree(Board(wall + "\n" + row + "\n" + wall + "\n"), row);

    const std::filesystem::path shipped =
        std::filesystem::path(DOUBLEROLL_TEST_FIXTURES) / ".." / ".." / "assets" / "levels";
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        const LevelParseResult parsed = LoadLevelFile(entry.path().string());
        ASSERT_TRUE(parsed) << parsed.Error->ToString();
        ExpectSearchSlidesAgree(*parsed.Level, entry.path().filename().string());
        ++levels;
    }
    // This catches a path that leads to the wrong or a half-filled directory, where the loop would
    // compare little and still pass.
    EXPECT_GE(levels, 100);
}

} // namespace
