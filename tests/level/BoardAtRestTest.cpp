// The board at rest against the level model: its grid state, and the search from it that the dead-end
// warning and the hints rely on, checked on every reachable board of every shipped level.
#include "level/BoardAtRest.h"
#include "level/LevelFormat.h"
#include "level/LevelGridModel.h"
#include "level/LevelSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/TestSupport.h"

namespace {

using D = LevelDirection;

LevelData Board(const std::string& rows) {
    const LevelParseResult result = ParseLevel("Format: 1\nCameraSize: 7\n" + rows, "rest.level");
    EXPECT_TRUE(result) << result.Error->ToString();
    return result.Level.value_or(LevelData{});
}

LevelData Shipped(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.level", number);
    LevelParseResult parsed = LoadLevelFile((ShippedAssets() / "levels" / name).string());
    EXPECT_TRUE(parsed) << parsed.Error->ToString();
    return parsed.Level.value_or(LevelData{});
}

// The board the grid state stands for, the way the scene would give it.
BoardAtRest BoardOf(const LevelGridModel& model, const GridState& state) {
    BoardAtRest board = StartingBoard(model.Level());
    board.Ball = {model.CellOf(state.Cell), state.Value};
    board.Balls.clear();
    const LevelData& level = model.Level();
    for (size_t i = 0; i < level.Balls.size(); ++i)
        if (state.Remaining & (std::uint64_t{1} << i))
            board.Balls.push_back(level.Balls[i]);
    board.Normalise();
    return board;
}

std::uint64_t Key(const GridState& s) {
    return (static_cast<std::uint64_t>(s.Cell) << LevelGridModel::MaxBalls) | s.Remaining;
}

// Every state reachable from the start, and which of them can still win, worked out here on the
// model's slides alone (a fixed point over the whole graph), not by the solver.
struct Reachable {
    std::vector<GridState> States;
    std::vector<bool> CanWin;
};

Reachable Explore(const LevelGridModel& model) {
    Reachable out;
    std::unordered_map<std::uint64_t, size_t> index;
    std::vector<std::vector<size_t>> next;
    std::vector<bool> winsAtOnce;
    out.States.push_back(model.Start());
    index[Key(model.Start())] = 0;
    for (size_t at = 0; at < out.States.size(); ++at) {
        next.emplace_back();
        winsAtOnce.push_back(false);
        for (const D direction : AllLevelDirections) {
            const SlideResult slide = model.Slide(out.States[at], direction);
            if (slide.End == SlideEnd::Win)
                winsAtOnce[at] = true;
            if (slide.End == SlideEnd::Win || slide.End == SlideEnd::Lose || slide.End == SlideEnd::Loop ||
                slide.End == SlideEnd::Abandoned)
                continue;
            const auto [it, added] = index.emplace(Key(slide.State), out.States.size());
            if (added)
                out.States.push_back(slide.State);
            next[at].push_back(it->second);
        }
    }
    out.CanWin = winsAtOnce;
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < out.States.size(); ++i)
            if (!out.CanWin[i] &&
                std::any_of(next[i].begin(), next[i].end(), [&](size_t j) { return out.CanWin[j]; }))
                out.CanWin[i] = changed = true;
    }
    return out;
}

TEST(BoardAtRest, TheStartingBoardIsTheModelsStartAndListsInReadingOrder) {
    const LevelData level = Board("######\n#c-A-#\n#-b-a#\n######\n");
    const LevelGridModel model(level);
    const BoardAtRest board = StartingBoard(level);
    EXPECT_EQ(GridStateOf(model, board), model.Start());

    BoardAtRest shuffled = board;
    std::reverse(shuffled.Balls.begin(), shuffled.Balls.end());
    EXPECT_NE(shuffled, board);
    shuffled.Normalise();
    EXPECT_EQ(shuffled, board);
}

TEST(BoardAtRest, ABoardTheLevelNeverHadHasNoGridState) {
    const LevelData level = Board("######\n#A-a-#\n######\n");
    const LevelGridModel model(level);
    struct Case {
        const char* what;
        BoardAtRest board;
    };
    BoardAtRest wrongValue = StartingBoard(level);
    wrongValue.Balls[0].Value = 4;
    BoardAtRest wrongCell = StartingBoard(level);
    wrongCell.Balls[0].Cell = {4, 1};
    BoardAtRest onWall = StartingBoard(level);
    onWall.Ball.Cell = {0, 0};
    BoardAtRest offBoard = StartingBoard(level);
    offBoard.Ball.Cell = {40, 1};
    for (const Case& c :
         {Case{"a ball of another value", wrongValue}, Case{"a ball on another cell", wrongCell},
          Case{"the ball on a wall", onWall}, Case{"the ball off the board", offBoard}}) {
        EXPECT_FALSE(GridStateOf(model, c.board)) << c.what;
        EXPECT_EQ(LookAhead(model, c.board).Prospect, BoardProspect::Unknown) << c.what;
    }
}

// Levels 30 and 59 have boards a single slip leaves lost: from every board on the shortest way there,
// the search says the level can still be won, and after the slip it says it cannot.
TEST(BoardAtRest, TheFirstLosingMoveOfLevels30And59LeavesABoardThatCannotBeWon) {
    for (const int number : {30, 59}) {
        const LevelGridModel model(Shipped(number));
        const Reachable reachable = Explore(model);
        // The first board that cannot be won, in the order the search reaches them (fewest swipes).
        const auto lost = std::find(reachable.CanWin.begin(), reachable.CanWin.end(), false);
        ASSERT_NE(lost, reachable.CanWin.end()) << number << " has no lost board";
        const GridState& slip = reachable.States[static_cast<size_t>(lost - reachable.CanWin.begin())];
        EXPECT_EQ(LookAhead(model, BoardOf(model, slip)).Prospect, BoardProspect::Lost) << number;
        EXPECT_EQ(LookAhead(model, BoardOf(model, model.Start())).Prospect, BoardProspect::Winnable)
            << number;
    }
}

// The warning's decision on every board a player can reach, against the whole graph worked out here;
// and the hint's swipes, which are the solver's, do win from there in as many swipes as it says.
TEST(BoardAtRest, LookAheadIsRightOnEveryReachableBoardOfEveryShippedLevel) {
    const std::vector<std::filesystem::path> files = ShippedLevelFiles();
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path& file : files) {
        const LevelParseResult parsed = LoadLevelFile(file.string());
        ASSERT_TRUE(parsed) << parsed.Error->ToString();
        const LevelGridModel model(*parsed.Level);
        const Reachable reachable = Explore(model);
        const std::string name = file.filename().string();
        size_t lost = 0;
        for (size_t i = 0; i < reachable.States.size(); ++i) {
            const GridState& state = reachable.States[i];
            const BoardOutlook outlook = LookAhead(model, BoardOf(model, state));
            ASSERT_EQ(outlook.Prospect, reachable.CanWin[i] ? BoardProspect::Winnable : BoardProspect::Lost)
                << name << " state " << i;
            lost += reachable.CanWin[i] ? 0 : 1;
            if (outlook.Prospect != BoardProspect::Winnable)
                continue;
            EXPECT_EQ(outlook.Moves, SolveLevelFrom(model.Level(), state).Moves) << name;
            GridState at = state;
            for (size_t m = 0; m < outlook.Moves.size(); ++m) {
                const SlideResult slide = model.Slide(at, outlook.Moves[m]);
                ASSERT_EQ(slide.End == SlideEnd::Win, m + 1 == outlook.Moves.size())
                    << name << " state " << i;
                at = slide.State;
            }
        }
        // The same count of dead ends as the level tool's full search.
        SolverOptions all;
        all.ExploreAll = true;
        EXPECT_EQ(lost, SolveLevel(model.Level(), all).DeadStates) << name;
        // From the start, the hint's first answer is the level's own solution.
        EXPECT_EQ(LookAhead(model, StartingBoard(model.Level())).Moves, SolveLevel(model.Level()).Moves)
            << name;
    }
}

} // namespace
