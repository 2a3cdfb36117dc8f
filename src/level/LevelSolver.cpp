// Breadth-first search over (moving ball cell, balls left) with the grid model's slides.
#include "level/LevelSolver.h"

#include "level/LevelGridModel.h"
#include "level/LevelStateIndex.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace {

using level_search::KeyOf;
using level_search::None;
using level_search::StateIndex;

// A state as the search keeps it: 16 bytes where a GridState takes 24 with its padding. How it was
// first reached is kept apart (read only to write out the win), so the walk over states reads less.
struct Node {
    std::uint64_t Remaining = 0;
    std::int32_t Cell = 0;
    std::int32_t Value = 0;

    static Node Of(const GridState& state) { return {state.Remaining, state.Cell, state.Value}; }
    GridState State() const { return {Cell, Remaining, Value}; }
};

class Search {
public:
    Search(const LevelData& level, const SolverOptions& options)
        : model_(level), options_(options), index_(model_) {}
    Search(const LevelData& level, const GridState& start, const SolverOptions& options)
        : model_(level), options_(options), index_(model_), start_(start) {}

    SolveResult Run() {
        const LevelData& level = model_.Level();
        if (level.Width <= 0 || level.Height <= 0 || !level.Inside(level.MovingBall.Cell))
            return result_; // no board to search: nothing can be won
        if (start_ && (start_->Cell < 0 || start_->Cell >= model_.CellCount()))
            return result_; // a board part way through whose ball is off the grid: nothing to search
        if (static_cast<int>(model_.Level().Balls.size()) > LevelGridModel::MaxBalls) {
            result_.Outcome = SolveOutcome::TooManyBalls;
            return result_;
        }
        bool added = false;
        // Most boards hold a few dozen states: growing from one would reallocate half a dozen times.
        nodes_->reserve(std::min<std::size_t>(options_.StateLimit, 256));
        edgesOut_->push_back(0);
        const GridState first = start_ ? *start_ : model_.Start();
        Add(first, None, LevelDirection::Up);
        index_.FindOrAdd(KeyOf(first), 0, added);
        std::uint32_t win = None;
        LevelDirection winMove = LevelDirection::Up;
        bool limitHit = false;

        for (std::uint32_t at = 0; at < nodes_->size() && !limitHit; ++at) {
            const GridState from = (*nodes_)[at].State();
            for (const LevelDirection direction : AllLevelDirections) {
                const SlideStop slide = model_.SlideForSearch(from, direction);
                Note(at, from, direction, slide);
                if (slide.End == SlideEnd::Win) {
                    if (win == None) {
                        win = at;
                        winMove = direction;
                    }
                    canWin_->push_back(at);
                    if (!options_.ExploreAll)
                        break;
                    continue;
                }
                if (slide.End == SlideEnd::Abandoned || slide.End == SlideEnd::Lose ||
                    slide.End == SlideEnd::Loop || slide.State == from)
                    continue;
                const auto candidate = static_cast<std::uint32_t>(nodes_->size());
                const std::uint32_t target = index_.FindOrAdd(KeyOf(slide.State), candidate, added);
                if (added && nodes_->size() >= options_.StateLimit) {
                    limitHit = true;
                    break;
                }
                if (added)
                    Add(slide.State, at, direction);
                if (options_.ExploreAll)
                    edgeTo_->push_back(target);
            }
            if (options_.ExploreAll)
                edgesOut_->push_back(static_cast<std::uint32_t>(edgeTo_->size()));
            if (win != None && !options_.ExploreAll)
                break;
        }

        result_.StatesSearched = nodes_->size();
        if (win != None) {
            result_.Outcome = SolveOutcome::Solved;
            result_.Moves = PathTo(win);
            result_.Moves.push_back(winMove);
            if (!start_)
                CountPickups();
        } else {
            result_.Outcome = limitHit ? SolveOutcome::StateLimitReached : SolveOutcome::Unsolvable;
        }
        if (options_.ExploreAll && !limitHit)
            CountDeadStates();
        return result_;
    }

private:
    void Add(const GridState& state, std::uint32_t parent, LevelDirection move) {
        nodes_->push_back(Node::Of(state));
        parents_->push_back(parent);
        moves_->push_back(move);
    }

    void Note(std::uint32_t at, const GridState& from, LevelDirection direction, const SlideStop& slide) {
        if (!options_.ExploreAll)
            return;
        if (slide.End == SlideEnd::Lose) {
            ++result_.LosingMoves;
            if (at == 0)
                ++result_.LosingFirstMoves;
        }
        if (slide.End != SlideEnd::Loop && slide.End != SlideEnd::Abandoned && !slide.LostAfterTurn)
            return; // most swipes: nothing to list, and no column and row to work out
        const LevelCell fromCell = model_.CellOf(from.Cell);
        if (slide.End == SlideEnd::Loop)
            AddOnce(result_.Loops, {fromCell, direction, model_.CellOf(slide.LoopSwitch)});
        if (slide.End == SlideEnd::Abandoned)
            AddOnce(result_.OpenSlides, {fromCell, direction, fromCell});
        if (slide.LostAfterTurn)
            AddOnce(result_.OpenSlides, {fromCell, direction, model_.CellOf(slide.State.Cell)});
    }

    // Keeps the first problem per AtCell, even if others reach it from elsewhere.
    static void AddOnce(std::vector<SlideProblem>& list, const SlideProblem& problem) {
        for (const SlideProblem& known : list)
            if (known.AtCell == problem.AtCell)
                return;
        list.push_back(problem);
    }

    std::vector<LevelDirection> PathTo(std::uint32_t node) const {
        std::vector<LevelDirection> moves;
        for (std::uint32_t at = node; (*parents_)[at] != None; at = (*parents_)[at])
            moves.push_back((*moves_)[at]);
        std::reverse(moves.begin(), moves.end());
        return moves;
    }

    // Replays the solution and counts each coin and chest cell the ball passes once.
    void CountPickups() {
        const LevelData& level = model_.Level();
        if (level.Coins.empty() && level.Chests.empty() && level.ChestSpawners.empty())
            return; // nothing on the board to pick up: no need to replay the win cell by cell
        std::vector<bool> seen(static_cast<std::size_t>(model_.CellCount()), false);
        GridState state = model_.Start();
        for (const LevelDirection move : result_.Moves) {
            const SlideResult slide = model_.Slide(state, move);
            for (const int cell : slide.Passed) {
                if (seen[static_cast<std::size_t>(cell)])
                    continue;
                seen[static_cast<std::size_t>(cell)] = true;
                switch (model_.ContentAt(cell)) {
                    case LevelGridModel::Content::Coin:
                        ++result_.CoinsCollected;
                        break;
                    case LevelGridModel::Content::ChestWithCoins:
                        ++result_.ChestsBurst;
                        ++result_.ChestsWithCoinsBurst;
                        break;
                    case LevelGridModel::Content::Chest:
                    case LevelGridModel::Content::Spawner:
                        ++result_.ChestsBurst;
                        break;
                    default:
                        break;
                }
            }
            state = slide.State;
        }
    }

    // A state is dead when no chain of swipes from it reaches a winning swipe.
    void CountDeadStates() {
        const std::vector<bool> alive =
            level_search::StatesReaching(nodes_->size(), *edgesOut_, *edgeTo_, *canWin_);
        result_.DeadStates = static_cast<std::size_t>(std::count(alive.begin(), alive.end(), false));
    }

    LevelGridModel model_;
    SolverOptions options_;
    SolveResult result_;
    // The search's own arrays, reused from the thread's last search (level_search::Reused).
    level_search::Reused<Node> nodes_;
    StateIndex index_;
    level_search::Reused<std::uint32_t> parents_;  // the state each was first reached from
    level_search::Reused<LevelDirection> moves_;   // and the swipe that reached it
    level_search::Reused<std::uint32_t> edgesOut_; // full searches: the swipes out of state u are
    level_search::Reused<std::uint32_t> edgeTo_;   // edgeTo_[edgesOut_[u]] … edgeTo_[edgesOut_[u + 1] - 1]
    level_search::Reused<std::uint32_t> canWin_;
    std::optional<GridState> start_;
};

} // namespace

SolveResult SolveLevel(const LevelData& level, const SolverOptions& options) {
    return Search(level, options).Run();
}

SolveResult SolveLevelFrom(const LevelData& level, const GridState& start, const SolverOptions& options) {
    return Search(level, start, options).Run();
}
