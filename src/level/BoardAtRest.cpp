// BoardAtRest: reading order, the level's first board, the grid state and the search from a board.
#include "level/BoardAtRest.h"

#include "level/LevelSolver.h"

#include <algorithm>
#include <tuple>

namespace {

// Turns a level, or a board part way through it, into a form the solver can search from, and
// reports whether it can still be won. StartingBoard builds the opening board in reading order,
// row first and then column. LookAhead converts a board through GridStateOf, runs the solver on it
// and translates the outcome.
bool Before(LevelCell a, LevelCell b) {
    return std::tie(a.Row, a.Column) < std::tie(b.Row, b.Column);
}

// Stable, so entries sharing a cell keep their relative order.
template <class T>
void SortByCell(std::vector<T>& list) {
    std::stable_sort(list.begin(), list.end(), [](const T& a, const T& b) { return Before(a.Cell, b.Cell); });
}

} // namespace

void BoardAtRest::Normalise() {
    SortByCell(Balls);
    SortByCell(Chests);
    SortByCell(Switches);
    std::stable_sort(Coins.begin(), Coins.end(), Before);
}

BoardAtRest StartingBoard(const LevelData& level) {
    BoardAtRest board;
    board.Ball = level.MovingBall;
    board.Balls = level.Balls;
    board.Coins = level.Coins;
    board.Chests = level.Chests;
    // A spawner's chest has coins, as the configured chest does.
    for (const LevelCell& cell : level.ChestSpawners)
        board.Chests.push_back({cell, true});
    board.Switches = level.Switches;
    // Has to follow the spawner chests, which are appended after the configured ones whatever
    // their cells.
    board.Normalise();
    return board;
}

// Gives nothing unless the moving ball has a positive value and stands on floor, and every other
// ball matches one the level placed on that same cell with the same value. Coins, chests and
// switches are not looked at.
std::optional<GridState> GridStateOf(const LevelGridModel& model, const BoardAtRest& board) {
    const LevelData& level = model.Level();
    if (!level.Inside(board.Ball.Cell) || level.TileAt(board.Ball.Cell) != LevelTileKind::Floor ||
        board.Ball.Value <= 0)
        return std::nullopt;
    GridState state;
    state.Cell = model.Index(board.Ball.Cell);
    state.Value = board.Ball.Value;
    for (const LevelBall& ball : board.Balls) {
        if (!level.Inside(ball.Cell))
            return std::nullopt;
        const int index = model.Index(ball.Cell);
        const int which = model.DetailAt(index);
        if (model.ContentAt(index) != LevelGridModel::Content::Ball || which < 0 ||
            which >= LevelGridModel::MaxBalls || level.Balls[static_cast<size_t>(which)].Value != ball.Value)
            return std::nullopt;
        // One bit per ball still on the board, by its index in the level's list: balls 0 and 2
        // give binary 101. The 64-bit one keeps shifts past 31 valid.
        state.Remaining |= std::uint64_t{1} << which;
    }
    return state;
}

BoardOutlook LookAhead(const LevelGridModel& model, const BoardAtRest& board, std::size_t stateLimit) {
    BoardOutlook outlook;
    // A board that doesn't fit the level keeps the default outlook, as does a search that ends
    // undecided below.
    const std::optional<GridState> state = GridStateOf(model, board);
    if (!state)
        return outlook;
    SolverOptions options;
    options.StateLimit = stateLimit;
    const SolveResult solved = SolveLevelFrom(model.Level(), *state, options);
    switch (solved.Outcome) {
        case SolveOutcome::Solved:
            outlook.Prospect = BoardProspect::Winnable;
            outlook.Moves = solved.Moves;
            break;
        case SolveOutcome::Unsolvable:
            outlook.Prospect = BoardProspect::Lost;
            break;
        case SolveOutcome::StateLimitReached:
        case SolveOutcome::TooManyBalls:
            break;
    }
    return outlook;
}
