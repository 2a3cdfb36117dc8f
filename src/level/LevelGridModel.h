// LevelGridModel: the moving ball's slides worked out cell by cell, by the same rules as the board.
#pragma once

#include "level/LevelData.h"

#include <cstdint>
#include <vector>

// Where the moving ball is and which other balls are left. Value follows from the balls absorbed,
// but is kept so that a slide need not add it up.
struct GridState {
    int Cell = 0;                // row-major index into the level grid
    std::uint64_t Remaining = 0; // bit i set: LevelData::Balls[i] is still on the board
    int Value = 0;

    bool operator==(const GridState&) const = default;
};

// How one swipe ends, the turns at direction switches included.
enum class SlideEnd {
    Abandoned, // the first cast met nothing within reach: nothing happens at all
    Rest,      // stopped in front of a wall or a ball of another value (possibly without moving)
    Merge,     // absorbed a ball of the same value
    Win,       // absorbed one and reached the level's target
    Lose,      // ran into an obstacle
    Loop,      // direction switches send the ball round the same circuit forever
};

struct SlideResult {
    SlideEnd End = SlideEnd::Rest;
    GridState State; // after the slide (unchanged for Abandoned, Lose keeps the cell before the obstacle)
    int Turns = 0;   // direction switches met
    bool LostAfterTurn = false; // after a turn, a cast met nothing within reach: the ball rests on a switch
    int LoopSwitch = -1;        // for Loop: the cell of the switch met a second time
    std::vector<int> Passed;    // cells the ball's centre passed over or stopped on, in order (not the start)
};

// How a slide ends and where, for a search: a SlideResult without the list of cells passed, so
// that making one writes a few words and frees nothing.
struct SlideStop {
    SlideEnd End = SlideEnd::Rest;
    bool LostAfterTurn = false;
    int Turns = 0;
    int LoopSwitch = -1;
    GridState State;
};

class LevelGridModel {
public:
    // A cast reaches this many cells: the board's sphere cast of 20 units meets a face up to 20 cells ahead.
    static constexpr int CastCells = 20;
    // Balls are tracked in a 64-bit mask shared with the cell index; boards hold far fewer.
    static constexpr int MaxBalls = 48;

    explicit LevelGridModel(LevelData level);

    const LevelData& Level() const { return level_; }
    GridState Start() const;
    int Target() const { return target_; }

    // Works out one swipe from `state`. Does not look at what lies on the start cell, as the board's
    // cast passes over the collider it starts inside (a switch the ball rests on).
    SlideResult Slide(const GridState& state, LevelDirection direction) const;
    // The same slide without the list of cells passed: what a search needs, and it allocates nothing.
    SlideStop SlideForSearch(const GridState& state, LevelDirection direction) const;
    // SlideForSearch's answer as a SlideResult (Passed stays empty).
    SlideResult SlideWithoutPath(const GridState& state, LevelDirection direction) const {
        const SlideStop stop = SlideForSearch(state, direction);
        SlideResult result;
        result.End = stop.End;
        result.State = stop.State;
        result.Turns = stop.Turns;
        result.LostAfterTurn = stop.LostAfterTurn;
        result.LoopSwitch = stop.LoopSwitch;
        return result;
    }

    // Cells of the grid, outside ones included: a state's Cell is below this.
    int CellCount() const { return static_cast<int>(content_.size()); }
    int Index(LevelCell cell) const { return cell.Row * level_.Width + cell.Column; }
    LevelCell CellOf(int index) const { return {index % level_.Width, index / level_.Width}; }

    // What stands on a cell, for slides and for pictures of the board.
    enum class Content : std::uint8_t {
        Outside,
        Wall,
        Floor,
        Ball,
        Obstacle,
        Switch,
        Coin,
        Chest,
        ChestWithCoins,
        Spawner
    };
    Content ContentAt(int index) const { return content_[static_cast<size_t>(index)]; }
    // For Ball cells, the index into LevelData::Balls; for Switch cells, the direction as an int.
    int DetailAt(int index) const { return detail_[static_cast<size_t>(index)]; }

    // The first cell from `index` in `direction` that is not one the ball always rolls over (floor,
    // coins, chests, spawners), and how many steps away it is; Cell is -1 when there is none within
    // CastCells (or before the grid's edge). A search's slides hop from one such cell to the next.
    struct Hop {
        int Cell = -1;
        int Steps = 0;
        int Before = -1; // the cell just short of Cell, where the ball stops in front of it
    };
    Hop HopFrom(int index, LevelDirection direction) const {
        return hops_[static_cast<size_t>(index) * 4 + static_cast<size_t>(direction)];
    }

private:
    LevelData level_;
    std::vector<Content> content_;
    std::vector<int> detail_;
    std::vector<Hop> hops_;
    std::vector<int> ballValues_; // LevelData::Balls' values, read on every ball a search's slide meets
    int target_ = 0;
};
