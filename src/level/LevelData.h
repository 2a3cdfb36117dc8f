// LevelData: one level board as its text file describes it, before anything is placed in a scene.
#pragma once

#include "engine/math/vector.h"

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

struct LevelSwitch {
    LevelCell Cell;
    LevelDirection Direction = LevelDirection::Up;

    bool operator==(const LevelSwitch&) const = default;
};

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

    // Twice the largest ball value on the board, the moving ball included: a merge producing it wins.
    int LevelTarget() const {
        int largest = MovingBall.Value;
        for (const LevelBall& ball : Balls)
            largest = ball.Value > largest ? ball.Value : largest;
        return 2 * largest;
    }
};
