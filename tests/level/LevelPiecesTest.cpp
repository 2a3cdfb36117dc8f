// The rules of a piece that the board in the scene and the level rules both follow: a switch's
// letter, its pose and the direction read back from it, and the value a board asks for.
#include "level/LevelData.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(LevelPieces, EachSwitchLetterStandsForOneDirectionAndNothingElseIsASwitch) {
    std::set<char> letters;
    for (const LevelDirection direction : AllLevelDirections) {
        letters.insert(SwitchLetter(direction));
        EXPECT_EQ(SwitchDirectionOf(SwitchLetter(direction)), direction) << DirectionWord(direction);
    }
    EXPECT_EQ(letters.size(), 4u);
    for (const char other : {'a', 'k', 'A', 'V', '-', '#', '!', '$', ' ', '\0'})
        EXPECT_EQ(SwitchDirectionOf(other), std::nullopt) << other;
}

// The scene poses a switch from its direction, and the ball, undo and the trace read the direction
// back from that pose, whose forward axis carries float noise: every direction must survive it.
TEST(LevelPieces, ASwitchPosedForADirectionReadsBackAsThatDirection) {
    for (const LevelDirection direction : AllLevelDirections) {
        SCOPED_TRACE(DirectionWord(direction));
        const engine::Vector3 forward = SwitchRotation(direction) * engine::Vector3::forward();
        EXPECT_EQ(DirectionOfAxis(forward), direction);
        EXPECT_EQ(NearestDirection(forward), direction);
    }
    // Off the axes there is no exact direction, only a nearest one; a tie goes along z.
    EXPECT_EQ(DirectionOfAxis({0.6f, 0.0f, 0.8f}), std::nullopt);
    EXPECT_EQ(DirectionOfAxis({0.0f, 0.0f, 0.999f}), std::nullopt);
    EXPECT_EQ(NearestDirection({0.6f, 0.0f, 0.8f}), LevelDirection::Up);
    EXPECT_EQ(NearestDirection({-0.8f, 0.0f, 0.6f}), LevelDirection::Left);
    EXPECT_EQ(NearestDirection({0.5f, 0.0f, -0.5f}), LevelDirection::Down);
}

TEST(LevelPieces, ABoardAsksForTwiceItsLargestBall) {
    const struct {
        std::vector<int> values;
        int target;
    } cases[] = {{{}, 0}, {{2}, 4}, {{2, 8, 4}, 16}, {{1024, 1024}, 2048}};
    for (const auto& [values, target] : cases)
        EXPECT_EQ(LevelTargetOf(values), target) << values.size();

    LevelData level;
    level.MovingBall.Value = 4;
    level.Balls = {{{1, 1}, 2}, {{2, 1}, 2}};
    EXPECT_EQ(level.LevelTarget(), 8); // the moving ball counts too
}

} // namespace
