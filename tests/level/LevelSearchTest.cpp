// The solver's search against a plain one written for clarity on many random boards, and the state
// table's two ways of keeping states.
#include "level/LevelFormat.h"
#include "level/LevelGridModel.h"
#include "level/LevelSolver.h"
#include "level/LevelStateIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// splitmix64, so that a failing board can be made again from its seed.
class Numbers {
public:
    explicit Numbers(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

// A closed board of walls, switches, obstacles, coins, chests and balls of a few values; floor the
// moving ball cannot reach is walled in, as the level format asks.
std::string RandomBoard(std::uint64_t seed) {
    Numbers numbers(seed);
    // One board in four is long enough for a cast to run out of reach (20 cells) before a wall.
    const bool wide = seed % 4 == 0;
    const int width = wide ? 20 + numbers.Below(8) : 5 + numbers.Below(8);
    const int height = wide ? 5 + numbers.Below(20) : 5 + numbers.Below(8);
    const int floor = wide ? 88 : 72; // in a hundred cells
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '#'));
    const std::string scatter = "##!^v<>$&%";
    for (int r = 1; r < height - 1; ++r)
        for (int c = 1; c < width - 1; ++c) {
            const int roll = numbers.Below(100);
            rows[static_cast<size_t>(r)][static_cast<size_t>(c)] =
                roll < floor ? '-'
                             : scatter[static_cast<size_t>(numbers.Below(static_cast<int>(scatter.size())))];
        }
    auto cell = [&rows](int r, int c) -> char& {
        return rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
    };
    const int startRow = 1 + numbers.Below(height - 2);
    const int startColumn = 1 + numbers.Below(width - 2);
    cell(startRow, startColumn) = static_cast<char>('A' + numbers.Below(2));
    const int balls = 2 + numbers.Below(wide ? 16 : 10);
    for (int i = 0; i < balls; ++i) {
        char& at = cell(1 + numbers.Below(height - 2), 1 + numbers.Below(width - 2));
        if (at == '-')
            at = static_cast<char>('a' + numbers.Below(4));
    }
    std::vector<std::pair<int, int>> open{{startRow, startColumn}};
    std::vector<std::string> reached = rows;
    reached[static_cast<size_t>(startRow)][static_cast<size_t>(startColumn)] = '#';
    for (std::size_t i = 0; i < open.size(); ++i)
        for (const auto& [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int r = open[i].first + dr;
            const int c = open[i].second + dc;
            char& seen = reached[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (seen != '#') {
                seen = '#';
                open.emplace_back(r, c);
            }
        }
    std::string text = "Format: 1\nCameraSize: 7\n";
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c)
            if (reached[static_cast<size_t>(r)][static_cast<size_t>(c)] != '#')
                cell(r, c) = '#';
        text += rows[static_cast<size_t>(r)] + "\n";
    }
    return text;
}

// The plain search: every state in a std::map, the cell-by-cell slide, and dead states found by
// marking live ones until nothing changes.
struct Reference {
    SolveOutcome Outcome = SolveOutcome::Unsolvable;
    std::vector<LevelDirection> Moves;
    std::size_t States = 0;
    std::size_t DeadStates = 0;
    std::size_t LosingMoves = 0;
    std::size_t Loops = 0;      // switches at which a loop closes
    std::size_t OpenSlides = 0; // cells at which a cast met nothing within reach
};

Reference PlainSearch(const LevelData& level) {
    const LevelGridModel model(level);
    std::vector<GridState> states{model.Start()};
    std::vector<std::vector<LevelDirection>> paths{{}};
    std::map<std::pair<int, std::uint64_t>, std::size_t> seen{
        {{model.Start().Cell, model.Start().Remaining}, 0}};
    std::vector<std::vector<std::size_t>> next(1);
    std::vector<bool> wins(1, false);
    std::vector<int> loopSwitches;
    std::vector<int> openAt;
    Reference found;
    for (std::size_t at = 0; at < states.size(); ++at)
        for (const LevelDirection direction : AllLevelDirections) {
            const SlideResult slide = model.Slide(states[at], direction);
            found.LosingMoves += slide.End == SlideEnd::Lose ? 1 : 0;
            if (slide.End == SlideEnd::Loop &&
                std::find(loopSwitches.begin(), loopSwitches.end(), slide.LoopSwitch) == loopSwitches.end())
                loopSwitches.push_back(slide.LoopSwitch);
            const int open = slide.End == SlideEnd::Abandoned ? states[at].Cell
                             : slide.LostAfterTurn            ? slide.State.Cell
                                                              : -1;
            if (open >= 0 && std::find(openAt.begin(), openAt.end(), open) == openAt.end())
                openAt.push_back(open);
            if (slide.End == SlideEnd::Win) {
                if (found.Outcome != SolveOutcome::Solved) {
                    found.Outcome = SolveOutcome::Solved;
                    found.Moves = paths[at];
                    found.Moves.push_back(direction);
                }
                wins[at] = true;
                continue;
            }
            if (slide.End != SlideEnd::Rest && slide.End != SlideEnd::Merge)
                continue;
            const auto [it, added] = seen.insert({{slide.State.Cell, slide.State.Remaining}, states.size()});
            if (added) {
                states.push_back(slide.State);
                paths.push_back(paths[at]);
                paths.back().push_back(direction);
                next.emplace_back();
                wins.push_back(false);
            }
            next[at].push_back(it->second);
        }
    std::vector<bool> alive = wins;
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t u = 0; u < states.size(); ++u)
            for (const std::size_t v : next[u])
                if (!alive[u] && alive[v])
                    alive[u] = changed = true;
    }
    found.States = states.size();
    found.DeadStates = static_cast<std::size_t>(std::count(alive.begin(), alive.end(), false));
    found.Loops = loopSwitches.size();
    found.OpenSlides = openAt.size();
    return found;
}

TEST(LevelSearch, AgreesWithAPlainSearchOnRandomBoards) {
    int solved = 0;
    int withDeadEnds = 0;
    int outOfReach = 0;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        const std::string text = RandomBoard(seed);
        const LevelParseResult parsed = ParseLevel(text, "random.level");
        ASSERT_TRUE(parsed) << "seed " << seed << "\n" << text << parsed.Error->ToString();
        const Reference expected = PlainSearch(*parsed.Level);
        const SolveResult full = SolveLevel(*parsed.Level, {SolverOptions{}.StateLimit, true});
        ASSERT_EQ(full.Outcome, expected.Outcome) << "seed " << seed << "\n" << text;
        EXPECT_EQ(full.Moves, expected.Moves) << "seed " << seed << "\n" << text;
        EXPECT_EQ(full.StatesSearched, expected.States) << "seed " << seed << "\n" << text;
        EXPECT_EQ(full.DeadStates, expected.DeadStates) << "seed " << seed << "\n" << text;
        EXPECT_EQ(full.LosingMoves, expected.LosingMoves) << "seed " << seed << "\n" << text;
        EXPECT_EQ(full.Loops.size(), expected.Loops) << "seed " << seed << "\n" << text;
        // The shortest-win search stops early but finds the same win.
        const SolveResult shortest = SolveLevel(*parsed.Level);
        EXPECT_EQ(shortest.Outcome, expected.Outcome) << "seed " << seed;
        EXPECT_EQ(shortest.Moves, expected.Moves) << "seed " << seed;
        solved += expected.Outcome == SolveOutcome::Solved ? 1 : 0;
        withDeadEnds += expected.DeadStates > 0 ? 1 : 0;
        outOfReach += full.OpenSlides.empty() ? 0 : 1;
        EXPECT_EQ(full.OpenSlides.size(), expected.OpenSlides) << "seed " << seed << "\n" << text;
    }
    // The boards must exercise both answers and the casts that run out of reach, or the
    // comparison proves little.
    EXPECT_GT(solved, 40);
    EXPECT_GT(withDeadEnds, 40);
    EXPECT_GT(outOfReach, 10);
}

// A table that gives up its rows part way must still answer every state it was given, before and
// after, with the index it first stored; and a cell no slide ends on is kept too.
TEST(LevelSearch, TheStateTableKeepsEveryStateWhenItGivesUpItsRows) {
    const LevelParseResult parsed =
        ParseLevel("Format: 1\nCameraSize: 7\n##########\n#Aa-a-a-a#\n#a-a-a-a-#\n#-a-a-a-a#\n#a-a-a-a-#\n"
                   "#-a-a-a-a#\n#a-a-a-a-#\n#-a-a-a-a#\n#a-a-a-a-#\n##########\n",
                   "table.level");
    ASSERT_TRUE(parsed) << parsed.Error->ToString();
    const LevelGridModel model(*parsed.Level);
    for (const std::size_t kept :
         {std::size_t{0}, std::size_t{64}, level_search::StateIndex::SlotsAlwaysKept}) {
        level_search::StateIndex index(model, kept);
        std::map<std::uint64_t, std::uint32_t> expected;
        Numbers numbers(kept + 7);
        for (int i = 0; i < 5000; ++i) {
            // Few cells, many sets of balls: the rows are sparse and a small allowance gives them up.
            const GridState state{numbers.Below(model.CellCount()), numbers.Next() & 0xfff, 2};
            const std::uint64_t key = level_search::KeyOf(state);
            bool added = false;
            const auto candidate = static_cast<std::uint32_t>(expected.size());
            const std::uint32_t found = index.FindOrAdd(key, candidate, added);
            const auto known = expected.find(key);
            ASSERT_EQ(added, known == expected.end()) << i;
            if (added)
                expected.emplace(key, candidate);
            ASSERT_EQ(found, added ? candidate : known->second) << i;
        }
        EXPECT_EQ(index.Spilled(), kept != level_search::StateIndex::SlotsAlwaysKept) << kept;
    }
}

// Turns at two switches and then a cast that meets nothing within reach: the ball rests on the
// second switch, the one that sent it, as the cell-by-cell walk has it.
TEST(LevelSearch, AfterSeveralTurnsALostCastLeavesTheBallOnTheLastSwitch) {
    const std::string wall(26, '#');
    const LevelParseResult parsed =
        ParseLevel("Format: 1\nCameraSize: 7\n" + wall + "\n#Av" + std::string(22, '-') + "#\n#->" +
                       std::string(22, '-') + "#\n" + wall + "\n",
                   "turns.level");
    ASSERT_TRUE(parsed) << parsed.Error->ToString();
    const LevelGridModel model(*parsed.Level);
    const SlideStop stop = model.SlideForSearch(model.Start(), LevelDirection::Right);
    const SlideResult walked = model.Slide(model.Start(), LevelDirection::Right);
    EXPECT_EQ(walked.Turns, 2);
    EXPECT_TRUE(walked.LostAfterTurn);
    EXPECT_EQ(model.CellOf(walked.State.Cell), (LevelCell{2, 2}));
    EXPECT_EQ(stop.End, walked.End);
    EXPECT_EQ(stop.State, walked.State);
    EXPECT_EQ(stop.Turns, walked.Turns);
    EXPECT_EQ(stop.LostAfterTurn, walked.LostAfterTurn);
}

TEST(LevelSearch, ABoardPartWayWithItsBallOffTheGridHasNothingToSearch) {
    const LevelParseResult parsed =
        ParseLevel("Format: 1\nCameraSize: 7\n#####\n#Aa-#\n#####\n", "off.level");
    ASSERT_TRUE(parsed) << parsed.Error->ToString();
    for (const int cell : {-1, 15, 1000}) {
        const SolveResult result = SolveLevelFrom(*parsed.Level, {cell, 1, 2});
        EXPECT_EQ(result.Outcome, SolveOutcome::Unsolvable) << cell;
        EXPECT_EQ(result.StatesSearched, 0u) << cell;
    }
}

} // namespace
