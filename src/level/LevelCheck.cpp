// The shipping rules for levels: camera sizes and what the camera shows, ball values, switch loops, open
// slides, solvability, stars.
#include "level/LevelCheck.h"

#include "level/BoardView.h"
#include "level/LevelGridModel.h"

#include <algorithm>
#include <string>

namespace {

LevelFormatError At(const LevelData& level, LevelCell cell, std::string message) {
    return {level.SourceFile, level.FileLine(cell), level.FileColumn(cell), std::move(message)};
}

LevelFormatError AtLine(const LevelData& level, int line, std::string message) {
    return {level.SourceFile, line > 0 ? line : 1, 1, std::move(message)};
}

std::string Where(const LevelData& level, LevelCell cell) {
    return "line " + std::to_string(level.FileLine(cell)) + ", column " +
           std::to_string(level.FileColumn(cell));
}

bool IsBallValue(int value) {
    // A power of two shares no bit with the number below it: 8 & 7 is 0, while 6 & 5 is 4. The
    // lower bound is needed because 0 and 1 would pass the bit test.
    return value >= 2 && value <= 2048 && (value & (value - 1)) == 0;
}

std::string Swipes(int count) {
    return std::to_string(count) + (count == 1 ? " swipe" : " swipes");
}

std::string Number(float value) {
    std::string text = std::to_string(value);
    // std::to_string writes six decimals, so 7.5 arrives as "7.500000" and leaves as "7.5". The
    // erase stops at the decimal point at the latest, so the zero of "10.000000" before the point
    // survives.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// The message is placed where the loop was met and names the moving ball's resting cell in its
// text, because the two can be far apart on the board.
LevelFormatError LoopProblem(const LevelData& level, const SlideProblem& loop) {
    return At(level, loop.AtCell,
              std::string("direction switches send the ball round a loop forever (swipe ") +
                  DirectionWord(loop.Direction) + " with the moving ball at " + Where(level, loop.FromCell) +
                  ")");
}

} // namespace

std::vector<LevelFormatError> PlayProblems(const LevelData& level, std::size_t solverLimit) {
    std::vector<LevelFormatError> problems;
    // Only the Loops of this search are read. A board that cannot be won, or one with open slides,
    // adds nothing here; CheckLevel reports those.
    const SolveResult search = SolveLevel(level, {solverLimit, true});
    for (const SlideProblem& loop : search.Loops)
        problems.push_back(LoopProblem(level, loop));
    return problems;
}

std::vector<int> StarsForShortest(int shortestMoves) {
    return {shortestMoves, shortestMoves + 2, shortestMoves + 5};
}

std::vector<LevelFormatError> CheckLevel(const LevelData& level, std::size_t solverLimit) {
    std::vector<LevelFormatError> problems;
    // Readability is judged only for a size the camera frames, so an unknown size gives this one
    // message. Either way the check goes on to the balls.
    if (!IsKnownCameraSize(level.CameraSize))
        problems.push_back(AtLine(level, level.HeaderLines.CameraSize,
                                  "CameraSize " + Number(level.CameraSize) +
                                      " is not one the camera frames; use 7, 8, 9, 10 or 11"));
    else
        for (std::string& problem : ReadabilityProblems(level))
            problems.push_back(AtLine(level, level.HeaderLines.CameraSize,
                                      "CameraSize " + Number(level.CameraSize) + ": " + problem));

    // Cleared by checkValue on any bad ball. Every ball is looked at before the flag is read, so
    // one run reports all the bad values.
    bool valuesOk = true;
    auto checkValue = [&](const LevelBall& ball) {
        if (IsBallValue(ball.Value))
            return;
        valuesOk = false;
        problems.push_back(
            At(level, ball.Cell,
               "ball value " + std::to_string(ball.Value) + " is not a power of two from 2 to 2048"));
    };
    checkValue(level.MovingBall);
    for (const LevelBall& ball : level.Balls)
        checkValue(ball);
    // The search below runs only on boards whose values are all powers of two in range; otherwise
    // the answer holds just the camera and value problems.
    if (!valuesOk)
        return problems;

    const SolveResult search = SolveLevel(level, {solverLimit, true});
    const LevelCell ball = level.MovingBall.Cell;
    // Balls leaves out the moving ball, hence "besides" in the message. Returning here keeps a
    // board the solver does not follow from also being reported as unsolvable or cut short.
    if (search.Outcome == SolveOutcome::TooManyBalls) {
        problems.push_back(At(level, ball,
                              "the board holds " + std::to_string(level.Balls.size()) +
                                  " balls besides the moving ball; " + "the solver follows at most " +
                                  std::to_string(LevelGridModel::MaxBalls)));
        return problems;
    }
    for (const SlideProblem& loop : search.Loops)
        problems.push_back(LoopProblem(level, loop));
    for (const SlideProblem& open : search.OpenSlides)
        problems.push_back(
            At(level, open.AtCell,
               std::string("a slide ") + (open.AtCell == open.FromCell ? "" : "sent on by this switch ") +
                   "from here meets nothing within " + std::to_string(LevelGridModel::CastCells) +
                   " cells, so the ball would not move; put a wall in its way (swipe " +
                   DirectionWord(open.Direction) + " with the moving ball at " + Where(level, open.FromCell) +
                   ")"));
    // Unsolvable is a verdict on the level, whereas StateLimitReached below leaves the question
    // open, so the two are worded differently. Both are placed at the moving ball, as no single
    // cell is to blame.
    if (search.Outcome == SolveOutcome::Unsolvable)
        problems.push_back(At(level, ball,
                              "the level cannot be won: no swipes make " +
                                  std::to_string(level.LevelTarget()) + " (" +
                                  std::to_string(search.StatesSearched) + " board states searched)"));
    if (search.Outcome == SolveOutcome::StateLimitReached)
        problems.push_back(
            At(level, ball,
               "the search stopped at its limit of " + std::to_string(solverLimit) +
                   " board states; the level may be unsolvable, and loops were looked for only "
                   "that far"));

    // Loops and open slides were added group by group; sorting mixes them by place in the file. It
    // has to be stable so that problems at one place, such as several readability messages on the
    // CameraSize line, keep the order they were found in.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const LevelFormatError& a, const LevelFormatError& b) {
                         return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
                     });
    return problems;
}

std::optional<LevelFormatError> CheckStars(const LevelData& level, int shortestMoves) {
    const std::vector<int> expected = StarsForShortest(shortestMoves);
    // For a shortest solution of 4 this becomes "4 6 9", the text the header should hold, so an
    // author can copy it from the message.
    std::string wanted;
    for (const int moves : expected)
        wanted += (wanted.empty() ? "" : " ") + std::to_string(moves);
    if (level.HeaderLines.Stars == 0)
        return AtLine(level, 1,
                      "missing header 'Stars: " + wanted + "' (the shortest solution takes " +
                          Swipes(shortestMoves) + ")");
    // The whole lists are compared, so a missing, extra or reordered number fails too: "4 6" does
    // not match 4, 6, 9.
    if (level.MovesForStars != expected)
        return AtLine(level, level.HeaderLines.Stars,
                      "Stars should read '" + wanted + "': the shortest solution takes " +
                          Swipes(shortestMoves));
    return std::nullopt;
}
