// LevelData: one level board as its text file describes it, before anything is placed in a scene.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

// A cell of the board grid: Column counts from the left, Row from the board's top line (screen-up).
struct LevelCell {
    int Column = 0;
    int Row = 0;

    constexpr bool operator==(const LevelCell&) const = default;
};

// The four swipe directions. Up is screen-up, which on the board is world forward (0, 0, 1).
enum class LevelDirection { Up, Down, Left, Right };

constexpr LevelDirection AllLevelDirections[] = {LevelDirection::Up, LevelDirection::Down,
                                                 LevelDirection::Left, LevelDirection::Right};

// The neighbouring cell one step in a direction (Up is one row towards the top of the file).
constexpr LevelCell StepCell(LevelCell cell, LevelDirection direction) {
    switch (direction) {
        case LevelDirection::Up:
            return {cell.Column, cell.Row - 1};
        case LevelDirection::Down:
            return {cell.Column, cell.Row + 1};
        case LevelDirection::Left:
            return {cell.Column - 1, cell.Row};
        case LevelDirection::Right:
            return {cell.Column + 1, cell.Row};
    }
    return cell;
}

// The world unit vector of a direction: up = forward (0, 0, 1), right = (1, 0, 0).
constexpr engine::Vector3 WorldDirection(LevelDirection direction) {
    switch (direction) {
        case LevelDirection::Up:
            return {0, 0, 1};
        case LevelDirection::Down:
            return {0, 0, -1};
        case LevelDirection::Left:
            return {-1, 0, 0};
        case LevelDirection::Right:
            return {1, 0, 0};
    }
    return {};
}

// The direction whose world vector `world` is, but for float noise in its last bits (an axis read
// back from a rotation has some); none for any other vector.
inline std::optional<LevelDirection> DirectionOfAxis(engine::Vector3 world) {
    for (const LevelDirection direction : AllLevelDirections)
        if ((world - WorldDirection(direction)).length_squared() < 1e-8f)
            return direction;
    return std::nullopt;
}

// The direction nearest to a horizontal vector: along x when x is strictly the longer part.
inline LevelDirection NearestDirection(engine::Vector3 world) {
    if (std::abs(world.x) > std::abs(world.z))
        return world.x > 0.0f ? LevelDirection::Right : LevelDirection::Left;
    return world.z > 0.0f ? LevelDirection::Up : LevelDirection::Down;
}

// The word used for a direction in input scripts ("swipe up").
constexpr const char* DirectionWord(LevelDirection direction) {
    switch (direction) {
        case LevelDirection::Up:
            return "up";
        case LevelDirection::Down:
            return "down";
        case LevelDirection::Left:
            return "left";
        case LevelDirection::Right:
            return "right";
    }
    return "?";
}

// What stands in a cell as a tile. Walls and floor match LevelTile's material types; None is a cell
// outside the board, which gets no tile at all.
enum class LevelTileKind { None, OuterWall, InnerWall, Floor };

struct LevelBall {
    LevelCell Cell;
    int Value = 2;

    bool operator==(const LevelBall&) const = default;
};

// A direction switch. The ball rolls onto its cell and leaves it at once in `Direction`, whichever
// way it came: a turn, not one of the player's swipes; a ball already resting on it leaves it any
// way it is swiped. A swipe that meets the same switch twice goes round for ever (a loop, which no
// level may hold); a turn that meets nothing leaves the ball resting on the switch. A switch keeps
// its direction while its board is played. In the file it is the letter SwitchLetter gives; on the
// board it is posed by SwitchRotation, its forward axis the way it sends the ball, and read back
// by NearestDirection (docs/LEVELS.md, "How the ball moves", has every case).
struct LevelSwitch {
    LevelCell Cell;
    LevelDirection Direction = LevelDirection::Up;

    bool operator==(const LevelSwitch&) const = default;
};

// A switch's letter in a level file: ^ v < > for up, down, left and right.
constexpr char SwitchLetter(LevelDirection direction) {
    switch (direction) {
        case LevelDirection::Up:
            return '^';
        case LevelDirection::Down:
            return 'v';
        case LevelDirection::Left:
            return '<';
        case LevelDirection::Right:
            return '>';
    }
    return '^';
}

// The direction of a switch letter; none for a character that is no switch.
constexpr std::optional<LevelDirection> SwitchDirectionOf(char letter) {
    for (const LevelDirection direction : AllLevelDirections)
        if (SwitchLetter(direction) == letter)
            return direction;
    return std::nullopt;
}

// How a switch sending the ball `direction` stands on the board: its forward axis along it.
inline engine::Quaternion SwitchRotation(LevelDirection direction) {
    return engine::Quaternion::look_rotation(WorldDirection(direction));
}

// The value a board asks for, from the values of all its balls, the moving ball's among them:
// twice the largest, so that the merge producing it wins (0 for a board without balls). The board
// in the scene and the level rules both take it from here.
template <class Values>
constexpr int LevelTargetOf(const Values& values) {
    int largest = 0;
    for (const auto value : values)
        largest = static_cast<int>(value) > largest ? static_cast<int>(value) : largest;
    return 2 * largest;
}

struct LevelChest {
    LevelCell Cell;
    bool HasCoins = true;

    bool operator==(const LevelChest&) const = default;
};

// The file line of each header (1-based), 0 when the file has none.
struct LevelHeaderLines {
    int Format = 0;
    int Title = 0;
    int CameraSize = 0;
    int CameraPos = 0;
    int Stars = 0;
    int ChestCoins = 0;
};

struct LevelData {
    // The file the level was read from, as given to the parser; used in every message about it.
    std::string SourceFile;
    std::string Title;

    // The grid, Width x Height cells, row-major from the top-left cell.
    int Width = 0;
    int Height = 0;
    std::vector<LevelTileKind> Tiles;

    // Every cell of Balls, Switches, Obstacles, Coins, Chests and ChestSpawners has a Floor tile.
    LevelBall MovingBall;
    std::vector<LevelBall> Balls; // the other balls, in reading order
    std::vector<LevelSwitch> Switches;
    std::vector<LevelCell> Obstacles;
    std::vector<LevelCell> Coins;
    std::vector<LevelChest> Chests;
    std::vector<LevelCell> ChestSpawners;

    // Range of the number of coins in a chest with coins (x = lower end, y = upper end).
    float ChestCoinsMin = 2;
    float ChestCoinsMax = 4;

    float CameraSize = 7;
    engine::Vector3 CameraPos;      // the board's centre unless the file sets it
    bool CameraPosAuthored = false; // true when the file has a CameraPos line
    std::vector<int> MovesForStars;

    // The cell placed at world (0, 0, 0): the centre cell of the board's bounding box, rounded down.
    LevelCell Origin;

    // The file line of each board row (1-based); a cell's file column is its Column + 1.
    std::vector<int> RowLines;
    LevelHeaderLines HeaderLines;

    bool Inside(LevelCell cell) const {
        return cell.Column >= 0 && cell.Row >= 0 && cell.Column < Width && cell.Row < Height;
    }

    LevelTileKind TileAt(LevelCell cell) const {
        return Inside(cell) ? Tiles[static_cast<size_t>(cell.Row) * static_cast<size_t>(Width) +
                                    static_cast<size_t>(cell.Column)]
                            : LevelTileKind::None;
    }

    bool IsWall(LevelCell cell) const {
        const LevelTileKind tile = TileAt(cell);
        return tile == LevelTileKind::OuterWall || tile == LevelTileKind::InnerWall;
    }

    // Cells lie on whole-number x and z; the column grows with x, the row grows towards -z; y is 0.
    engine::Vector3 WorldPosition(LevelCell cell) const {
        return {static_cast<float>(cell.Column - Origin.Column), 0.0f,
                static_cast<float>(Origin.Row - cell.Row)};
    }

    // The cell whose centre is at world (x, z).
    LevelCell CellAt(int x, int z) const { return {Origin.Column + x, Origin.Row - z}; }

    int FileLine(LevelCell cell) const {
        return cell.Row >= 0 && cell.Row < static_cast<int>(RowLines.size())
                   ? RowLines[static_cast<size_t>(cell.Row)]
                   : 0;
    }
    int FileColumn(LevelCell cell) const { return cell.Column + 1; }

    // The level's target (LevelTargetOf its balls, the moving ball included).
    int LevelTarget() const {
        std::vector<int> values{MovingBall.Value};
        for (const LevelBall& ball : Balls)
            values.push_back(ball.Value);
        return LevelTargetOf(values);
    }
};
