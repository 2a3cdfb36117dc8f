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

    auto rolledOver = [](Content content) {
        return content == Content::Floor || content == Content::Coin || content == Content::Chest ||
               content == Content::ChestWithCoins || content == Content::Spawner;
    };
    hops_.assign(count * 4, Hop{});
    for (int i = 0; i < static_cast<int>(count); ++i)
        for (const LevelDirection direction : AllLevelDirections) {
            LevelCell at = CellOf(i);
            for (int step = 1; step <= CastCells; ++step) {
                at = StepCell(at, direction);
                if (!level_.Inside(at))
                    break;
                if (!rolledOver(content_[static_cast<size_t>(Index(at))])) {
                    hops_[static_cast<size_t>(i) * 4 + static_cast<size_t>(direction)] = {Index(at), step};
                    break;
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
    SlideWalk(const LevelGridModel& model, const GridState& state, LevelDirection direction,
              bool recordPassed)
        : model_(model),
          start_(state),
          at_(model.CellOf(state.Cell)),
          direction_(direction),
          recordPassed_(recordPassed) {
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
        if (!recordPassed_)
            return Hop();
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

    // The same cast without the cells passed: from one cell that can stop or turn the ball to the
    // next, the floor between skipped.
    Walk Hop() {
        int reach = LevelGridModel::CastCells;
        for (;;) {
            const LevelGridModel::Hop hop = model_.HopFrom(model_.Index(at_), direction_);
            if (hop.Cell < 0 || hop.Steps > reach)
                return Walk::Onward;
            reach -= hop.Steps;
            const LevelCell next = model_.CellOf(hop.Cell);
            at_ = StepCell(next, Opposite(direction_));
            const Walk walk = Enter(next);
            if (walk != Walk::Onward)
                return walk;
        }
    }

    static LevelDirection Opposite(LevelDirection direction) {
        switch (direction) {
            case LevelDirection::Up:
                return LevelDirection::Down;
            case LevelDirection::Down:
                return LevelDirection::Up;
            case LevelDirection::Left:
                return LevelDirection::Right;
            case LevelDirection::Right:
                return LevelDirection::Left;
        }
        return direction;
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

    void Record(int index) {
        if (recordPassed_)
            result_.Passed.push_back(index);
    }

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
    bool recordPassed_;
    SwitchesMet switchesMet_;
};

} // namespace

SlideResult LevelGridModel::Slide(const GridState& state, LevelDirection direction) const {
    return SlideWalk(*this, state, direction, true).Run();
}

SlideResult LevelGridModel::SlideWithoutPath(const GridState& state, LevelDirection direction) const {
    return SlideWalk(*this, state, direction, false).Run();
}
