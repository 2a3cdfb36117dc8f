// The moving ball's slides on the level grid; docs/LEVELS.md lists the rules this follows.
#include "level/LevelGridModel.h"

#include <algorithm>
#include <utility>

LevelGridModel::LevelGridModel(LevelData level) : level_(std::move(level)) {
    const size_t count = static_cast<size_t>(level_.Width * level_.Height);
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
}

GridState LevelGridModel::Start() const {
    const int tracked =
        static_cast<int>(level_.Balls.size()) < MaxBalls ? static_cast<int>(level_.Balls.size()) : MaxBalls;
    const std::uint64_t all = tracked == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << tracked) - 1;
    return {Index(level_.MovingBall.Cell), all, level_.MovingBall.Value};
}

SlideResult LevelGridModel::Slide(const GridState& state, LevelDirection direction) const {
    SlideResult result;
    result.State = state;
    LevelCell at = CellOf(state.Cell);
    std::vector<int> switchesMet;

    for (;;) {
        // One cast: walk until something stops or turns the ball, at most CastCells cells ahead.
        bool met = false;
        for (int step = 1; step <= CastCells && !met; ++step) {
            const LevelCell next = StepCell(at, direction);
            if (!level_.Inside(next))
                break; // a closed board never gets here; treat it as meeting nothing
            const int index = Index(next);
            const Content content = ContentAt(index);
            switch (content) {
                case Content::Outside:
                case Content::Wall:
                    result.End = SlideEnd::Rest;
                    result.State.Cell = Index(at);
                    return result;
                case Content::Obstacle:
                    result.End = SlideEnd::Lose;
                    result.State.Cell = Index(at);
                    return result;
                case Content::Ball: {
                    const int ball = DetailAt(index);
                    // Balls past the tracked ones never merge; a solver refuses such boards anyway.
                    const std::uint64_t bit = ball < MaxBalls ? std::uint64_t{1} << ball : 0;
                    if (bit != 0 && (result.State.Remaining & bit) == 0)
                        break; // absorbed earlier: the cell is plain floor now
                    if (bit == 0 || level_.Balls[static_cast<size_t>(ball)].Value != result.State.Value) {
                        result.End = SlideEnd::Rest;
                        result.State.Cell = Index(at);
                        return result;
                    }
                    result.Passed.push_back(index);
                    result.State.Cell = index;
                    result.State.Remaining &= ~bit;
                    result.State.Value *= 2;
                    result.End = result.State.Value == target_ ? SlideEnd::Win : SlideEnd::Merge;
                    return result;
                }
                case Content::Switch: {
                    result.Passed.push_back(index);
                    for (const int seen : switchesMet) {
                        if (seen == index) {
                            result.End = SlideEnd::Loop;
                            result.LoopSwitch = index;
                            result.State.Cell = index;
                            return result;
                        }
                    }
                    switchesMet.push_back(index);
                    ++result.Turns;
                    at = next;
                    direction = static_cast<LevelDirection>(DetailAt(index));
                    met = true;
                    continue;
                }
                default:
                    break;
            }
            if (!met) {
                result.Passed.push_back(index);
                at = next;
            }
        }
        if (met)
            continue;
        // The cast met nothing: before any turn the swipe does nothing; after a turn the ball
        // stays on the switch that sent it.
        if (result.Turns == 0) {
            result = SlideResult{};
            result.End = SlideEnd::Abandoned;
            result.State = state;
            return result;
        }
        result.LostAfterTurn = true;
        result.End = SlideEnd::Rest;
        result.State.Cell = switchesMet.back();
        // Drop the cells of the abandoned cast: the ball never went there.
        while (!result.Passed.empty() && result.Passed.back() != switchesMet.back())
            result.Passed.pop_back();
        return result;
    }
}
