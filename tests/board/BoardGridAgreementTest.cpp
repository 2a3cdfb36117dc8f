// The ball on a real board against the level tool's grid model, cell for cell, on every shipped level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardHarness.h"
#include "board/CoinController.h"
#include "board/CrushBall.h"
#include "board/DestroyableObstacle.h"
#include "engine/run/random.h"
#include "engine/scene/transform.h"
#include "level/LevelGridModel.h"
#include "level/LevelSolver.h"
#include "util/Vector3Extensions.h"

namespace {

using board_test::BoardHarness;

using CellSet = std::set<std::pair<int, int>>;

std::pair<int, int> CellOf(const engine::Vector3& p) {
    return {Vector3Extensions::RoundToInt(p.x), Vector3Extensions::RoundToInt(p.z)};
}

// Grid cells go through the level's WorldPosition and then the same rounding as scene objects, so
// both sides can be compared as plain pairs.
std::pair<int, int> WorldCell(const LevelData& level, LevelCell cell) {
    return CellOf(level.WorldPosition(cell));
}

// What the grid model says the board looks like after some swipes.
struct GridBoard {
    explicit GridBoard(const LevelData& level) : model(level), state(model.Start()) {}

    // Must stay declared before `state`: members are initialised in declaration order, and `state`
    // is built from model.Start().
    LevelGridModel model;
    GridState state;
    std::set<int> passed; // every cell the ball has passed over or stopped on

    // Bit i of Remaining stands for Balls[i], so a Remaining of 5 gives the balls at indexes 0 and
    // 2. The 64-bit one keeps the shift valid for indexes above 31.
    CellSet Balls() const {
        CellSet cells;
        const LevelData& level = model.Level();
        for (size_t i = 0; i < level.Balls.size(); ++i)
            if (state.Remaining & (std::uint64_t{1} << i))
                cells.insert(WorldCell(level, level.Balls[i].Cell));
        return cells;
    }
    // Combines the model's content with `passed`, which PlayAndCompare only adds to, so a chest or
    // coin the ball has gone over stays out of every later result.
    CellSet Untouched(std::initializer_list<LevelGridModel::Content> kinds) const {
        CellSet cells;
        const LevelData& level = model.Level();
        for (int i = 0; i < level.Width * level.Height; ++i)
            if (std::find(kinds.begin(), kinds.end(), model.ContentAt(i)) != kinds.end() &&
                !passed.contains(i))
                cells.insert(WorldCell(level, model.CellOf(i)));
        return cells;
    }
};

// The same, read off the scene.
CellSet SceneBalls(BoardHarness& h) {
    CellSet cells;
    // The moving ball is left out because the grid keeps it apart from Remaining, as the state's
    // Cell and Value.
    for (const Ball* ball : h.level().object().find_components_in_children<Ball>())
        if (ball != h.level().MovingBall.get())
            cells.insert(CellOf(ball->transform().position()));
    return cells;
}
// Goes by the Destroyed flag, so a broken chest that is still in the scene does not count.
CellSet IntactChests(BoardHarness& h) {
    CellSet cells;
    for (const DestroyableObstacle* chest :
         h.level().object().find_components_in_children<DestroyableObstacle>())
        if (!chest->Destroyed())
            cells.insert(CellOf(chest->transform().position()));
    return cells;
}
CellSet LyingCoins(BoardHarness& h) {
    CellSet cells;
    for (const CoinController* coin : h.level().object().find_components_in_children<CoinController>())
        if (!coin->Collected())
            cells.insert(CellOf(coin->transform().position()));
    return cells;
}

std::string Describe(const std::vector<LevelDirection>& moves) {
    std::string text;
    for (const LevelDirection d : moves)
        text += std::string(text.empty() ? "" : " ") + DirectionWord(d);
    return text;
}

// Plays `moves` on the board and checks each swipe against the grid. Returns the swipes checked.
// At a low frame rate the ball must also never move more than 1.8 units in a frame, so that every
// chest and coin it passes over is within reach in some frame.
int PlayAndCompare(const std::filesystem::path& file, const std::vector<LevelDirection>& moves, float dt) {
    BoardHarness h(dt);
    h.PlayFile(file);
    // An ASSERT that fails inside PlayFile only leaves the harness method, so without this check
    // the code below would use a board that was not made. A fatal failure from an earlier run in
    // the same test also ends here.
    if (::testing::Test::HasFatalFailure())
        return 0;
    GridBoard grid(h.levelData);
    const std::string where = file.filename().string() + " after \"" + Describe(moves) + "\"";

    float longestStep = 0.0f;
    engine::Vector3 last = h.BallCell();
    // Called from the harness's Frame, so it measures the frames of Swipe and Settle. The two
    // frames run directly on the runner below are not heard.
    h.onFrame = [&] {
        if (!h.BallAlive())
            return;
        const engine::Vector3 now = h.ball().transform().position();
        longestStep = std::max(longestStep, engine::Vector3::distance(now, last));
        last = now;
    };

    int checked = 0;
    for (const LevelDirection direction : moves) {
        const SlideResult expected = grid.model.Slide(grid.state, direction);
        // Stopping here leaves the count short of moves.size(), which the shortest-win test
        // notices.
        if (expected.End == SlideEnd::Loop || expected.LostAfterTurn)
            break; // boards the checks refuse
        h.Swipe(WorldDirection(direction));
        h.Settle();
        h.runner().run_frames(2);
        // Counted before the checks, so step numbers start at 1 and a swipe that wins or loses is
        // included in the result.
        ++checked;
        grid.state = expected.State;
        grid.passed.insert(expected.Passed.begin(), expected.Passed.end());
        const std::string step =
            where + ", swipe " + std::to_string(checked) + " " + DirectionWord(direction);

        // On a loss the moving ball is gone and one CrushBall stands in the cell where the grid
        // ends the slide. The loop must end here, since h.ball() has nothing to refer to any more.
        if (expected.End == SlideEnd::Lose) {
            EXPECT_FALSE(h.BallAlive()) << step;
            EXPECT_EQ(h.game().GameState(), GameState::GameOverLose) << step;
            const std::vector<CrushBall*> broken = engine::scene().find_all<CrushBall>();
            EXPECT_EQ(broken.size(), 1u) << step;
            if (!broken.empty()) {
                EXPECT_EQ(CellOf(broken[0]->transform().position()),
                          WorldCell(h.levelData, grid.model.CellOf(expected.State.Cell)))
                    << step;
            }
            break;
        }
        EXPECT_TRUE(h.BallAlive()) << step;
        if (!h.BallAlive())
            break;
        const engine::Vector3 at = h.BallCell();
        EXPECT_EQ(CellOf(at), WorldCell(h.levelData, grid.model.CellOf(expected.State.Cell))) << step;
        // Exact on purpose: a ball resting at x 2.001 still rounds to cell 2 and passes the check
        // above, but fails this one.
        EXPECT_EQ(at.x, static_cast<float>(CellOf(at).first))
            << step << ": the ball rests off the cell centre";
        EXPECT_EQ(at.z, static_cast<float>(CellOf(at).second))
            << step << ": the ball rests off the cell centre";
        EXPECT_EQ(h.ball().Value, expected.State.Value) << step;
        EXPECT_EQ(SceneBalls(h), grid.Balls()) << step;
        // The grid tells three kinds of content apart that are all DestroyableObstacle components
        // in the scene.
        EXPECT_EQ(IntactChests(h),
                  grid.Untouched({LevelGridModel::Content::Chest, LevelGridModel::Content::ChestWithCoins,
                                  LevelGridModel::Content::Spawner}))
            << step;
        EXPECT_EQ(LyingCoins(h), grid.Untouched({LevelGridModel::Content::Coin})) << step;
        // Compares two truth values, so a win that comes too early fails just as a missing one
        // does.
        EXPECT_EQ(h.game().GameState() == GameState::GameOverWin, expected.End == SlideEnd::Win) << step;
        if (expected.End == SlideEnd::Win)
            break;
    }
    // 1.8 units in a frame is a speed of 36 units a second at 20 frames a second, and 108 at 60.
    EXPECT_LE(longestStep, 1.8f) << where << " at " << 1.0f / dt << " frames a second";
    return checked;
}

// A walk of up to `length` swipes that keeps to what the grid model can follow.
std::vector<LevelDirection> RandomWalk(const LevelData& level, uint64_t seed, int length) {
    engine::Random random(seed);
    const LevelGridModel model(level);
    GridState state = model.Start();
    std::vector<LevelDirection> moves;
    while (static_cast<int>(moves.size()) < length) {
        // A refused direction is drawn again from the same state and does not count towards
        // `length`. The walk therefore holds no swipe at which PlayAndCompare would stop early.
        const LevelDirection direction = AllLevelDirections[random.range(0, 4)];
        const SlideResult result = model.Slide(state, direction);
        if (result.End == SlideEnd::Loop || result.LostAfterTurn)
            continue;
        // Added before the end is tested, so the swipe that wins or loses is played on the board
        // too.
        moves.push_back(direction);
        if (result.End == SlideEnd::Win || result.End == SlideEnd::Lose)
            break;
        state = result.State;
    }
    return moves;
}

std::vector<std::filesystem::path> Fixtures() {
    std::vector<std::filesystem::path> files;
    for (const char* fixture : {"merge_chain.level", "stops.level", "switch.level", "obstacle.level",
                                "corridor.level", "chests.level", "coins.level", "every_piece.level"})
        files.push_back(board_test::Fixture(fixture));
    return files;
}

void RandomWalks(const std::filesystem::path& file) {
    LevelParseResult parsed = LoadLevelFile(file.string());
    ASSERT_TRUE(parsed) << parsed.Error->ToString();
    // Seeding from the file name gives each level its own walks and repeats them from run to run
    // with the same standard library.
    const uint64_t seed = std::hash<std::string>{}(file.filename().string());
    // The count is not checked, because a walk may end before 10 swipes with a win or a loss.
    for (uint64_t walk = 0; walk < 2; ++walk)
        PlayAndCompare(file, RandomWalk(*parsed.Level, seed + walk, 10), 1.0f / 60.0f);
}

// Google Test wants unique names of letters, digits and underscores: "a-1.level" becomes "a_1".
// Two files whose names differ only in other characters would clash.
std::string TestName(const ::testing::TestParamInfo<std::filesystem::path>& info) {
    std::string name = info.param.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// Kept apart from FixtureAgreement so that the solver test runs on shipped levels alone, while the
// random walks run on both sets.
class ShippedLevelAgreement : public ::testing::TestWithParam<std::filesystem::path> {};
class FixtureAgreement : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(ShippedLevelAgreement, TheShortestWinPlaysAsTheSolverSaysAtSixtyAndTwentyFramesASecond) {
    LevelParseResult parsed = LoadLevelFile(GetParam().string());
    ASSERT_TRUE(parsed) << parsed.Error->ToString();
    const SolveResult solved = SolveLevel(*parsed.Level);
    ASSERT_EQ(solved.Outcome, SolveOutcome::Solved);
    // Equal counts mean that no swipe was refused and that the board did not end before the
    // solver's last move.
    for (const float dt : {1.0f / 60.0f, 1.0f / 20.0f})
        EXPECT_EQ(PlayAndCompare(GetParam(), solved.Moves, dt), static_cast<int>(solved.Moves.size()));
}

TEST_P(ShippedLevelAgreement, RandomSwipesAgreeWithTheGrid) {
    RandomWalks(GetParam());
}

TEST_P(FixtureAgreement, RandomSwipesAgreeWithTheGrid) {
    RandomWalks(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelAgreement, ::testing::ValuesIn(ShippedLevelFiles()), TestName);
INSTANTIATE_TEST_SUITE_P(Boards, FixtureAgreement, ::testing::ValuesIn(Fixtures()), TestName);

} // namespace
