// Replaying swipes through the whole game against the grid model: wins as solved, and every way a
// plan and the game can part, each told with the swipe and both sides' view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "LevelReplay.h"
#include "level/LevelFormat.h"
#include "level/LevelSolver.h"
#include "support/TestSupport.h"

namespace {

using Moves = std::vector<LevelDirection>;
constexpr LevelDirection Up = LevelDirection::Up;
constexpr LevelDirection Left = LevelDirection::Left;
constexpr LevelDirection Right = LevelDirection::Right;

// The ball row is line 6 of every board below; a cell's file column is its column + 1.
constexpr const char* Straight = R"(Format: 1
CameraSize: 7

#######
#-----#
#A---a#
#-----#
#######
)";

// Right runs onto the switch, which sends the ball up into the 2: one swipe, two slides.
constexpr const char* Switch = R"(Format: 1
CameraSize: 7

#######
#---a-#
#-----#
#A--^-#
#######
)";

constexpr const char* Obstacle = R"(Format: 1
CameraSize: 7

#######
#-----#
#A--!a#
#-----#
#######
)";

// Straight with a pillar in the way: the board the game is given when the plan was made for Straight.
constexpr const char* Pillar = R"(Format: 1
CameraSize: 7

#######
#-----#
#A-#-a#
#-----#
#######
)";

class LevelReplay : public ::testing::Test {
protected:
    // Writes `text` as a level file and reads it back; `planText` gives the grid model another board
    // than the file the game plays.
    LevelData Level(const std::string& name, const std::string& text, const char* planText = nullptr) {
        const std::filesystem::path file = scratch.path() / (name + ".level");
        ScratchFolder::write(file, text);
        LevelParseResult parsed = ParseLevel(planText ? planText : text, file.string());
        EXPECT_TRUE(parsed) << parsed.Error->ToString();
        return parsed ? *parsed.Level : LevelData{};
    }

    ScratchFolder scratch;
    LevelReplayer replayer{ShippedAssets()};
};

TEST_F(LevelReplay, SolvedLevelsWinAfterTheirLastSwipeCountingSwipesNotSlides) {
    struct Case {
        const char* name;
        std::optional<std::string> text; // none: the tool's fixture of that name
        int swipes;
        int moves;
    };
    const Case cases[] = {
        {"straight", Straight, 1, 1},
        {"switch", Switch, 1, 2},
        {"dead_ends", std::nullopt, 2, 2}, // coins and a chest on the way
    };
    // The replays' save folders go to this temporary folder and must be gone afterwards.
    const ScratchFolder temporary;
    const char* const previous = std::getenv("TMPDIR");
    const std::optional<std::string> restore = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("TMPDIR", temporary.path().c_str(), 1);

    for (const Case& c : cases) {
        LevelData level;
        if (c.text) {
            level = Level(c.name, *c.text);
        } else {
            LevelParseResult parsed =
                LoadLevelFile(std::string(DOUBLEROLL_TEST_FIXTURES) + "/levels/" + c.name + ".level");
            ASSERT_TRUE(parsed) << parsed.Error->ToString();
            level = *parsed.Level;
        }
        const SolveResult solved = SolveLevel(level);
        ASSERT_EQ(solved.Outcome, SolveOutcome::Solved) << c.name;
        ASSERT_EQ(static_cast<int>(solved.Moves.size()), c.swipes) << c.name;

        const ReplayResult replay = replayer.Replay(level, solved.Moves);
        EXPECT_TRUE(replay.Won) << c.name << ": " << replay.Problem;
        EXPECT_EQ(replay.Problem, "") << c.name;
        EXPECT_EQ(replay.Swipes, c.swipes) << c.name;
        EXPECT_EQ(replay.Moves, c.moves) << c.name;
        EXPECT_EQ(replay.Notes, std::vector<std::string>{}) << c.name;
        EXPECT_EQ(temporary.names(), std::set<std::string>{}) << c.name;
    }

    if (restore)
        ::setenv("TMPDIR", restore->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST_F(LevelReplay, AGameThatPartsFromTheGridModelIsToldWithBothSides) {
    // The plan is made on Straight; the game is given the board with a pillar at column 4.
    const LevelData level = Level("pillar", Pillar, Straight);
    const SolveResult solved = SolveLevel(level);
    ASSERT_EQ(solved.Outcome, SolveOutcome::Solved);
    ASSERT_EQ(solved.Moves, Moves{Right});

    const ReplayResult replay = replayer.Replay(level, solved.Moves);
    EXPECT_FALSE(replay.Won);
    EXPECT_EQ(replay.Swipes, 1);
    EXPECT_EQ(replay.Problem,
              "swipe 1 of 1 (right): the game ended the slide at line 6, column 3 with value 2 after a stop, "
              "in Gameplay; the grid model expected the slide to end at line 6, column 6 with value 4 after "
              "a winning merge, in GameOverWin");
}

TEST_F(LevelReplay, SwipesThatAreNoWinInExactlyThatManyFailWhereTheyGoWrong) {
    struct Case {
        const char* name;
        const char* text;
        Moves moves;
        int swipes;
        const char* problem;
    };
    const Case cases[] = {
        {"too_long",
         Straight,
         {Right, Left},
         1,
         "swipe 1 of 2 (right): the level was won already, 1 swipe before the end of the solution"},
        {"lost",
         Obstacle,
         {Right},
         1,
         "swipe 1 of 1 (right): the level was lost, the ball broke in front of an obstacle at line 6, column "
         "4"},
        {"short",
         Straight,
         {Up},
         1,
         "the level is not won after the last swipe (1 of 1): the game is in Gameplay with the ball at "
         "line 5, column 2 (value 2, the target is 4)"},
        {"none",
         Straight,
         {},
         0,
         "the level is not won without a swipe: the game is in Gameplay with the ball at line 6, column 2 "
         "(value 2, the target is 4)"},
    };
    for (const Case& c : cases) {
        const ReplayResult replay = replayer.Replay(Level(c.name, c.text), c.moves);
        EXPECT_FALSE(replay.Won) << c.name;
        EXPECT_EQ(replay.Swipes, c.swipes) << c.name;
        EXPECT_EQ(replay.Problem, c.problem) << c.name;
    }
}

TEST_F(LevelReplay, ALevelFileTheGameCannotReadStopsTheReplayWithTheGamesMessage) {
    LevelData level = Level("straight", Straight);
    level.SourceFile = (scratch.path() / "gone.level").string();
    const ReplayResult replay = replayer.Replay(level, {Right});
    EXPECT_FALSE(replay.Won);
    EXPECT_EQ(replay.Swipes, 0);
    EXPECT_EQ(replay.Problem, "the game cannot start: " + level.SourceFile + ": cannot open the file");
}

} // namespace
