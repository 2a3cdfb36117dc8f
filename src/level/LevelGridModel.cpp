// The moving ball's slides on the level grid; docs/LEVELS.md lists the rules this follows.
#include "level/LevelGridModel.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

LevelGridModel::LevelGridModel(LevelData level) : level_(std::move(level)) {
    const size_t count = static_cast<size_t>(level_.Width) * static_cast<size_t>(level_.Height);
    content_.assign(count, Content::Outside);
    detail_.assign(count, -1);
    // LevelData made by hand rather than read may be inconsistent; what lies off the grid is left out.
    const size_t tiles = std::min(count, level_.Tiles.size());
    for (int i = 0; i < static_cast<int>(tiles); ++i) {
        const LevelTileKind tile = level_.Tiles[static_cast<size_t>(i)];
        if (tile == LevelTileKind::OuterWall || tile == LevelTileKind::InnerWall)
            content_[static_cast<size_t>(i)] = Content::Wall;
        else if (tile == LevelTileKind::Floor)
            content_[static_cast<size_t>(i)] = Content::Floor;
    }
    auto put = [this](LevelCell cell, Content content, int detail) {
        if (!level_.Inside(cell))
            return;
        content_[static_cast<size_t>(Index(cell))] = content;
        detail_[static_cast<size_t>(Index(cell))] = detail;
    };
    for (size_t i = 0; i < level_.Balls.size(); ++i)
        put(level_.Balls[i].Cell, Content::Ball, static_cast<int>(i));
    for (const LevelSwitch& s : level_.Switches)
        put(s.Cell, Content::Switch, static_cast<int>(s.Direction));
    for (const LevelCell& cell : level_.Obstacles)
        put(cell, Content::Obstacle, -1);
    for (const LevelCell& cell : level_.Coins)
        put(cell, Content::Coin, -1);
    for (const LevelChest& chest : level_.Chests)
        put(chest.Cell, chest.HasCoins ? Content::ChestWithCoins : Content::Chest, -1);
    for (const LevelCell& cell : level_.ChestSpawners)
        put(cell, Content::Spawner, -1);
    target_ = level_.LevelTarget();
    ballValues_.reserve(level_.Balls.size());
    for (const LevelBall& ball : level_.Balls)
        ballValues_.push_back(ball.Value);

    auto rolledOver = [](Content content) {
        return content == Content::Floor || content == Content::Coin || content == Content::Chest ||
               content == Content::ChestWithCoins || content == Content::Spawner;
    };
    // Each cell's hop follows from its neighbour's, so each direction is one sweep that starts at the
    // edge the ball rolls towards: the board is set up once per search, and the pack has a hundred.
    hops_.assign(count * 4, Hop{});
    const int width = level_.Width;
    const int height = level_.Height;
    for (const LevelDirection direction : AllLevelDirections) {
        // Up and Left look at a lower index, so the sweep runs upwards through the grid; Down and
        // Right the other way.
        const bool backwards = direction == LevelDirection::Down || direction == LevelDirection::Right;
        const int step = direction == LevelDirection::Up     ? -width
                         : direction == LevelDirection::Down ? width
                         : direction == LevelDirection::Left ? -1
                                                             : 1;
        const auto d = static_cast<size_t>(direction);
        // The cells whose neighbour ahead is on the grid: all but the row or column at that edge.
        const int rows =
            direction == LevelDirection::Up || direction == LevelDirection::Down ? height - 1 : height;
        const int columns =
            direction == LevelDirection::Left || direction == LevelDirection::Right ? width - 1 : width;
        const int firstRow = direction == LevelDirection::Up ? 1 : 0;
        const int firstColumn = direction == LevelDirection::Left ? 1 : 0;
        for (int k = 0; k < rows; ++k) {
            const int row = firstRow + (backwards ? rows - 1 - k : k);
            for (int m = 0; m < columns; ++m) {
                const int i = row * width + firstColumn + (backwards ? columns - 1 - m : m);
                const int next = i + step;
                Hop& hop = hops_[static_cast<size_t>(i) * 4 + d];
                if (!rolledOver(content_[static_cast<size_t>(next)])) {
                    hop = {next, 1, i};
                    continue;
                }
                const Hop& onward = hops_[static_cast<size_t>(next) * 4 + d];
                if (onward.Cell >= 0 && onward.Steps < CastCells)
                    hop = {onward.Cell, onward.Steps + 1, onward.Before};
            }
        }
    }
}

GridState LevelGridModel::Start() const {
    const int tracked =
        static_cast<int>(level_.Balls.size()) < MaxBalls ? static_cast<int>(level_.Balls.size()) : MaxBalls;
    const std::uint64_t all = tracked == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << tracked) - 1;
    return {Index(level_.MovingBall.Cell), all, level_.MovingBall.Value};
}

namespace {

using Content = LevelGridModel::Content;

// One swipe being worked out: casts one after another, each turned by a direction switch, until
// something stops the ball or a cast meets nothing within reach.
class SlideWalk {
public:
    SlideWalk(const LevelGridModel& model, const GridState& state, LevelDirection direction)
        : model_(model), start_(state), at_(model.CellOf(state.Cell)), direction_(direction) {
        result_.State = state;
    }

    SlideResult Run() {
        Walk walk = Cast();
        while (walk == Walk::Turned)
            walk = Cast();
        return walk == Walk::Over ? result_ : OutOfReach();
    }

private:
    // Where the ball goes after the cell ahead: on in the same cast, into a new cast, or nowhere.
    enum class Walk { Onward, Turned, Over };

    // One cast: walks until something stops or turns the ball, at most CastCells cells ahead;
    // Onward when it met nothing.
    Walk Cast() {
        for (int step = 1; step <= LevelGridModel::CastCells; ++step) {
            const LevelCell next = StepCell(at_, direction_);
            if (!model_.Level().Inside(next))
                break; // a closed board never gets here; treat it as meeting nothing
            const Walk walk = Enter(next);
            if (walk != Walk::Onward)
                return walk;
        }
        return Walk::Onward;
    }

    // What the cell ahead does to the ball.
    Walk Enter(LevelCell next) {
        const int index = model_.Index(next);
        switch (model_.ContentAt(index)) {
            case Content::Outside:
            case Content::Wall:
                return End(SlideEnd::Rest, model_.Index(at_));
            case Content::Obstacle:
                return End(SlideEnd::Lose, model_.Index(at_));
            case Content::Ball:
                return MeetBall(next, index);
            case Content::Switch:
                return MeetSwitch(next, index);
            default:
                return PassOver(next, index);
        }
    }

    Walk PassOver(LevelCell next, int index) {
        Record(index);
        at_ = next;
        return Walk::Onward;
    }

    // A ball of the moving ball's value is absorbed, one of another value stops it, one absorbed
    // earlier is not there any more.
    Walk MeetBall(LevelCell next, int index) {
        const int ball = model_.DetailAt(index);
        // Balls past the tracked ones never merge; a solver refuses such boards anyway.
        const std::uint64_t bit = ball < LevelGridModel::MaxBalls ? std::uint64_t{1} << ball : 0;
        if (bit != 0 && (result_.State.Remaining & bit) == 0)
            return PassOver(next, index); // absorbed earlier: the cell is plain floor now
        if (bit == 0 || model_.Level().Balls[static_cast<size_t>(ball)].Value != result_.State.Value)
            return End(SlideEnd::Rest, model_.Index(at_));
        Record(index);
        result_.State.Remaining &= ~bit;
        result_.State.Value *= 2;
        return End(result_.State.Value == model_.Target() ? SlideEnd::Win : SlideEnd::Merge, index);
    }

    // A switch turns the ball into a new cast; met a second time, it closes a loop.
    Walk MeetSwitch(LevelCell next, int index) {
        Record(index);
        if (switchesMet_.Contains(index)) {
            result_.LoopSwitch = index;
            return End(SlideEnd::Loop, index);
        }
        switchesMet_.Add(index);
        ++result_.Turns;
        at_ = next;
        direction_ = static_cast<LevelDirection>(model_.DetailAt(index));
        return Walk::Turned;
    }

    Walk End(SlideEnd end, int cell) {
        result_.End = end;
        result_.State.Cell = cell;
        return Walk::Over;
    }

    // The cast met nothing: before any turn the swipe does nothing; after a turn the ball stays on
    // the switch that sent it.
    SlideResult OutOfReach() {
        if (result_.Turns == 0) {
            SlideResult abandoned;
            abandoned.End = SlideEnd::Abandoned;
            abandoned.State = start_;
            return abandoned;
        }
        result_.LostAfterTurn = true;
        End(SlideEnd::Rest, switchesMet_.Last());
        // Drop the cells of the abandoned cast: the ball never went there.
        while (!result_.Passed.empty() && result_.Passed.back() != switchesMet_.Last())
            result_.Passed.pop_back();
        return result_;
    }

    void Record(int index) { result_.Passed.push_back(index); }

    // The switches met so far in this swipe. A search works out millions of slides and almost all
    // meet a handful of switches at most, so they live in place; only a board with more switches
    // in one swipe than that spills onto the heap.
    class SwitchesMet {
    public:
        bool Contains(int index) const {
            const auto inPlace = inPlace_.begin() + std::min(count_, InPlace);
            return std::find(inPlace_.begin(), inPlace, index) != inPlace ||
                   std::find(spilled_.begin(), spilled_.end(), index) != spilled_.end();
        }
        void Add(int index) {
            if (count_ < InPlace)
                inPlace_[static_cast<std::size_t>(count_)] = index;
            else
                spilled_.push_back(index);
            ++count_;
        }
        int Last() const {
            return count_ <= InPlace ? inPlace_[static_cast<std::size_t>(count_ - 1)] : spilled_.back();
        }

    private:
        static constexpr std::ptrdiff_t InPlace = 16;
        std::array<int, InPlace> inPlace_{};
        std::ptrdiff_t count_ = 0;
        std::vector<int> spilled_;
    };

    const LevelGridModel& model_;
    const GridState start_;
    SlideResult result_;
    LevelCell at_;
    LevelDirection direction_;
    SwitchesMet switchesMet_;
};

} // namespace

SlideResult LevelGridModel::Slide(const GridState& state, LevelDirection direction) const {
    return SlideWalk(*this, state, direction).Run();
}

// The walk above, for a search: from one cell that can stop or turn the ball to the next by the hop
// table (the floor between skipped, no cell turned into a column and row), nothing recorded, nothing
// allocated. It must end every swipe where the walk above does; the model's tests compare the two
// from every state of many boards.
SlideStop LevelGridModel::SlideForSearch(const GridState& state, LevelDirection direction) const {
    constexpr int Kept = 16;   // switches met in one swipe; a swipe that meets more takes the walk above
    std::array<int, Kept> met; // only the first `turns` are read
    int turns = 0;
    // The answer is made in one piece from these at the end: filling in a SlideStop on the way and
    // copying it out stalls on every field read back before its write has landed.
    const std::uint64_t remaining = state.Remaining;
    const int value = state.Value;
    auto end = [&](SlideEnd how, int cell) {
        return SlideStop{how, false, turns, -1, {cell, remaining, value}};
    };
    int at = state.Cell;
    int reach = CastCells;
    for (;;) {
        const Hop& hop = hops_[static_cast<size_t>(at) * 4 + static_cast<size_t>(direction)];
        if (hop.Cell < 0 || hop.Steps > reach) {
            // The cast met nothing: before any turn the swipe does nothing; after one the ball stays
            // on the switch that sent it.
            if (turns == 0)
                return SlideStop{SlideEnd::Abandoned, false, 0, -1, state};
            return SlideStop{
                SlideEnd::Rest, true, turns, -1, {met[static_cast<size_t>(turns - 1)], remaining, value}};
        }
        reach -= hop.Steps;
        const int next = hop.Cell;
        switch (content_[static_cast<size_t>(next)]) {
            case Content::Outside:
            case Content::Wall:
                return end(SlideEnd::Rest, hop.Before);
            case Content::Obstacle:
                return end(SlideEnd::Lose, hop.Before);
            case Content::Ball: {
                const int ball = detail_[static_cast<size_t>(next)];
                const std::uint64_t bit = ball < MaxBalls ? std::uint64_t{1} << ball : 0;
                if (bit != 0 && (remaining & bit) == 0) {
                    at = next; // absorbed earlier: plain floor now
                    continue;
                }
                if (bit == 0 || ballValues_[static_cast<size_t>(ball)] != value)
                    return end(SlideEnd::Rest, hop.Before);
                const int merged = value * 2;
                return SlideStop{merged == target_ ? SlideEnd::Win : SlideEnd::Merge,
                                 false,
                                 turns,
                                 -1,
                                 {next, remaining & ~bit, merged}};
            }
            case Content::Switch: {
                const auto seen = met.begin() + turns;
                if (std::find(met.begin(), seen, next) != seen)
                    return SlideStop{SlideEnd::Loop, false, turns, next, {next, remaining, value}};
                if (turns == Kept) {
                    const SlideResult walked = Slide(state, direction);
                    return {walked.End, walked.LostAfterTurn, walked.Turns, walked.LoopSwitch, walked.State};
                }
                met[static_cast<size_t>(turns++)] = next;
                at = next;
                direction = static_cast<LevelDirection>(detail_[static_cast<size_t>(next)]);
                reach = CastCells;
                continue;
            }
            default:
                at = next; // the hop table skips these; kept for a cell it might not
                continue;
        }
    }
}
