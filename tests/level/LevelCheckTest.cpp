// The shipping checks: each problem once, at its place in the file, and the Stars rule.
#include "level/LevelCheck.h"
#include "level/CameraFit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string LevelFixtures = std::string(DOUBLEROLL_TEST_FIXTURES) + "/levels";

// The CheckLevel messages come first and a Stars message last, so a fixture has to list its
// expected lines in that order. CheckStars needs the length of the shortest solution, so it is
// asked only when the solver ends in Solved; an unsolvable board adds no Stars message here.
std::vector<std::string> AllProblems(const LevelData& level) {
    std::vector<std::string> messages;
    for (const LevelFormatError& problem : CheckLevel(level))
        messages.push_back(problem.ToString());
    const SolveResult solved = SolveLevel(level);
    if (solved.Outcome == SolveOutcome::Solved)
        if (const auto stars = CheckStars(level, static_cast<int>(solved.Moves.size())))
            messages.push_back(stars->ToString());
    return messages;
}

// Each fixture lists, in its first lines, every message it must produce.
TEST(LevelCheck, UnsoundFixturesGiveTheirExpectedMessages) {
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LevelFixtures + "/unsound")) {
        std::ifstream in(entry.path());
        std::vector<std::string> expected;
        const std::string marker = ":: expect: ";
        // Reading stops at the first line that does not start with the marker, so the expected
        // lines must form one unbroken block at the top. A fixture without them expects an empty
        // list and fails if a problem is reported.
        for (std::string line; std::getline(in, line) && line.rfind(marker, 0) == 0;)
            expected.push_back(line.substr(marker.size()));
        const std::string name = entry.path().filename().string();
        const LevelParseResult parsed = LoadLevelFile(entry.path().string(), name);
        ASSERT_TRUE(parsed) << parsed.Error->ToString();
        EXPECT_EQ(AllProblems(*parsed.Level), expected) << name;
        ++checked;
    }
    // Without this count an empty fixture directory would pass, because the loop body would never
    // run.
    EXPECT_GT(checked, 0);
}

TEST(LevelCheck, PassesASoundLevel) {
    const LevelParseResult parsed = LoadLevelFile(LevelFixtures + "/dead_ends.level");
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(AllProblems(*parsed.Level).empty());
}

TEST(LevelCheck, FindsSlidesThatMeetNothing) {
    // 21 open cells to the right wall: the first cast misses it. After the switch, 21 cells up.
    const std::string wall(25, '#');
    // The ball starts on row 22 under 21 open rows, which puts the top wall, row 0, 22 cells above
    // it: a swipe up finds nothing within 20 cells.
    std::string rows = wall + "\n";
    for (int r = 0; r < 21; ++r)
        rows += "#" + std::string(23, '-') + "#\n";
    rows += "#Aa" + std::string(21, '-') + "#\n" + wall + "\n";
    const LevelParseResult parsed = ParseLevel("Format: 1\nCameraSize: 11\n" + rows, "open.level");
    ASSERT_TRUE(parsed) << parsed.Error->ToString();
    const std::vector<LevelFormatError> problems = CheckLevel(*parsed.Level);
    ASSERT_FALSE(problems.empty());
    bool found = false;
    // One matching message is enough, since a board 25 cells wide may draw other complaints as
    // well.
    for (const LevelFormatError& problem : problems)
        found = found || problem.Message.find("meets nothing within 20 cells") != std::string::npos;
    EXPECT_TRUE(found) << problems.front().ToString();
}

TEST(LevelCheck, StarsFollowTheShortestSolution) {
    // The three values are the shortest count, that count plus 2 and plus 5: 4 gives 4, 6, 9, and
    // below 3 gives 3, 5, 8 and 2 gives 2, 4, 7.
    EXPECT_EQ(StarsForShortest(4), (std::vector<int>{4, 6, 9}));
    const LevelParseResult parsed = LoadLevelFile(LevelFixtures + "/dead_ends.level", "dead_ends.level");
    ASSERT_TRUE(parsed);
    LevelData level = *parsed.Level;
    EXPECT_FALSE(CheckStars(level, 2));
    EXPECT_EQ(CheckStars(level, 3)->ToString(),
              "dead_ends.level:4:1: Stars should read '3 5 8': the shortest solution takes 3 swipes");
    level.HeaderLines.Stars = 0;
    level.MovesForStars.clear();
    EXPECT_EQ(CheckStars(level, 2)->ToString(),
              "dead_ends.level:1:1: missing header 'Stars: 2 4 7' (the shortest solution takes 2 swipes)");
}

TEST(LevelCheck, RejectsBallValuesTheGameHasNoLookFor) {
    const LevelParseResult parsed = ParseLevel("Format: 1\nCameraSize: 7\n#####\n#Aa-#\n#####\n", "v.level");
    ASSERT_TRUE(parsed);
    LevelData level = *parsed.Level;
    level.Balls[0].Value = 3;
    // Framed so that the camera's goals hold, leaving the value the only problem.
    const CameraFitResult fit = FitCamera(level);
    ASSERT_EQ(fit.Problems, std::vector<std::string>{});
    level.CameraSize = fit.CameraSize;
    level.CameraPos = fit.CameraPos;
    const std::vector<LevelFormatError> problems = CheckLevel(level);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].ToString(), "v.level:4:3: ball value 3 is not a power of two from 2 to 2048");
}

} // namespace
