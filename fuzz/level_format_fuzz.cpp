// Fuzz target: level files as the game and the level tool read them, and what is built from them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "level/LevelCheck.h"
#include "level/LevelFormat.h"
#include "level/LevelGridModel.h"
#include "level/LevelSolver.h"

namespace {

bool SameBoard(const LevelData& a, const LevelData& b) {
    return a.Width == b.Width && a.Height == b.Height && a.Tiles == b.Tiles &&
           a.MovingBall.Cell == b.MovingBall.Cell && a.MovingBall.Value == b.MovingBall.Value &&
           a.Balls.size() == b.Balls.size() && a.Title == b.Title;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LevelParseResult parsed = ParseLevel(text, "fuzz.level");
    fuzz::Check(parsed.Level.has_value() != parsed.Error.has_value(),
                "exactly one of Level and Error is set");
    if (!parsed) {
        const LevelFormatError& error = *parsed.Error;
        fuzz::Check(!error.Message.empty(), "an error says what is wrong");
        fuzz::Check(error.Line >= 1 && error.Column >= 1, "an error in the text has a line and a column");
        return 0;
    }
    const LevelData& level = *parsed.Level;
    fuzz::Check(level.Width >= 1 && level.Height >= 1, "a board has cells");
    fuzz::Check(level.Tiles.size() ==
                    static_cast<std::size_t>(level.Width) * static_cast<std::size_t>(level.Height),
                "one tile kind per cell");
    fuzz::Check(level.Inside(level.MovingBall.Cell), "the moving ball is on the board");
    fuzz::Check(level.RowLines.size() == static_cast<std::size_t>(level.Height),
                "one file line per board row");
    fuzz::Check(level.TileAt(level.MovingBall.Cell) == LevelTileKind::Floor,
                "the moving ball stands on floor");
    for (const LevelBall& ball : level.Balls)
        fuzz::Check(level.TileAt(ball.Cell) == LevelTileKind::Floor, "every ball stands on floor");
    for (const LevelSwitch& turn : level.Switches)
        fuzz::Check(level.TileAt(turn.Cell) == LevelTileKind::Floor, "every switch stands on floor");
    for (const LevelCell& cell : level.Obstacles)
        fuzz::Check(level.TileAt(cell) == LevelTileKind::Floor, "every obstacle stands on floor");

    // The Stars rewrite keeps every other byte, so the file still reads as the same board.
    const std::vector<int> stars{1, 2, 3};
    const std::string rewritten = WriteStarsHeader(text, stars);
    const LevelParseResult again = ParseLevel(rewritten, "fuzz.level");
    if (!again)
        fuzz::Broken("the Stars rewrite of a good level no longer reads: " + again.Error->ToString());
    fuzz::Check(again.Level->MovesForStars == stars, "the rewritten Stars read back");
    fuzz::Check(SameBoard(level, *again.Level), "the Stars rewrite leaves the board as it was");

    // The level tool checks (and so solves) whatever file it is given; a small limit keeps each run
    // quick while still walking the slides of every board.
    for (const LevelFormatError& problem : CheckLevel(level, 2'000))
        fuzz::Check(!problem.Message.empty(), "a check problem says what is wrong");

    // The shortest win the solver answers, replayed slide by slide on the grid, wins at its last
    // swipe and not before: the level tool's `solve --script` hands exactly this to the game.
    const SolveResult solved = SolveLevel(level, {2'000, false});
    if (solved.Outcome == SolveOutcome::Solved) {
        const LevelGridModel model(level);
        GridState state = model.Start();
        for (std::size_t i = 0; i < solved.Moves.size(); ++i) {
            const SlideResult slide = model.Slide(state, solved.Moves[i]);
            const bool last = i + 1 == solved.Moves.size();
            fuzz::Check(last ? slide.End == SlideEnd::Win
                             : (slide.End == SlideEnd::Rest || slide.End == SlideEnd::Merge),
                        "the solver's answer wins at its last swipe and only there");
            state = slide.State;
        }
    }
    return 0;
}
