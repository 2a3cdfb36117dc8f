// LevelParser: the board the rows drew, checked (one moving ball, closed by walls, nothing outside
// them) and placed into the level's tiles and objects.
#include "level/LevelParser.h"

#include <algorithm>

#include "level/LevelCells.h"

using namespace LevelCells;
using LevelFileText::Quoted;

// Reads the board as if it were a full rectangle: a position off the grid or past the end of a
// short row gives a space. Trailing spaces were cut from the rows, so lengths differ, and callers
// may ask about any cell without checking its row's length.
char LevelParser::CharAt(LevelCell cell) const {
    if (cell.Row < 0 || cell.Row >= static_cast<int>(rows_.size()) || cell.Column < 0)
        return ' ';
    const std::string& row = rows_[static_cast<size_t>(cell.Row)].Cells;
    return cell.Column < static_cast<int>(row.size()) ? row[static_cast<size_t>(cell.Column)] : ' ';
}

// The cell's row must be one that was read, since rows_ is indexed unchecked. The column may lie
// past the row's text, as the flood can get into the padding of a short row.
bool LevelParser::FailAt(LevelCell cell, std::string message) {
    return Fail(rows_[static_cast<size_t>(cell.Row)].Line, cell.Column + 1, std::move(message));
}

std::string LevelParser::Where(LevelCell cell) const {
    return "line " + std::to_string(rows_[static_cast<size_t>(cell.Row)].Line) + ", column " +
           std::to_string(cell.Column + 1);
}

bool LevelParser::BuildBoard() {
    // Width is the longest row's length. Both sizes must be set before the steps below, because
    // Index() and the edge test depend on them.
    level_.Height = static_cast<int>(rows_.size());
    level_.Width = 0;
    for (const BoardRow& row : rows_) {
        // Board rows need not sit on consecutive file lines, since comment lines between them are
        // skipped, so the file line is kept for each grid row.
        level_.RowLines.push_back(row.Line);
        level_.Width = std::max(level_.Width, static_cast<int>(row.Cells.size()));
    }
    // The order matters: the ball's cell seeds the flood, the flood's inPlay_ tells PlaceTiles
    // floor from outside, and PlaceTiles rejects stray characters before PlaceObjects, which does
    // not look at inPlay_ itself. The first failure stops the chain.
    return FindMovingBall() && FloodPlayArea() && PlaceTiles() && PlaceObjects();
}

bool LevelParser::FindMovingBall() {
    std::optional<LevelCell> found;
    for (int r = 0; r < level_.Height; ++r) {
        for (int c = 0; c < level_.Width; ++c) {
            const LevelCell cell{c, r};
            if (KindOf(CharAt(cell)) != CellKind::MovingBall)
                continue;
            // The scan goes on after the first ball just to catch a second one, which is reported
            // at its own cell with the first one's position in the message.
            if (found)
                return FailAt(cell, "second moving ball (the first is at " + Where(*found) +
                                        "); a board has exactly one capital letter");
            found = cell;
        }
    }
    // front() relies on CheckRequiredHeaders having already refused a file without board rows.
    if (!found)
        return Fail(rows_.front().Line, 1,
                    "no moving ball: mark the player's ball with a capital letter A…K");
    level_.MovingBall = {*found, BallValue(CharAt(*found))};
    return true;
}

// The play area is every cell the moving ball could ever reach through non-wall cells. If it
// touches the edge of the grid, some slide could leave the board.
bool LevelParser::FloodPlayArea() {
    const size_t count = static_cast<size_t>(level_.Width) * static_cast<size_t>(level_.Height);
    inPlay_.assign(count, false);
    std::vector<LevelCell> frontier{level_.MovingBall.Cell};
    inPlay_[Index(level_.MovingBall.Cell)] = true;
    // Breadth-first, with the vector as its own queue: it grows while the loop runs, hence the
    // index and the copied cell, as push_back may move the elements.
    for (size_t next = 0; next < frontier.size(); ++next) {
        const LevelCell cell = frontier[next];
        // Refusing edge cells before stepping also keeps every neighbour below inside the grid, so
        // Index() needs no bounds check there.
        if (cell.Column == 0 || cell.Row == 0 || cell.Column == level_.Width - 1 ||
            cell.Row == level_.Height - 1)
            return FailAt(cell, "the board is not closed: the moving ball could reach the edge of the board "
                                "here; surround the play area with walls '#'");
        for (const LevelDirection direction : AllLevelDirections) {
            const LevelCell neighbour = StepCell(cell, direction);
            if (inPlay_[Index(neighbour)] || CharAt(neighbour) == '#')
                continue;
            // Marked when queued, not when visited, so that a cell reached from two sides enters
            // the frontier once.
            inPlay_[Index(neighbour)] = true;
            frontier.push_back(neighbour);
        }
    }
    return true;
}

size_t LevelParser::Index(LevelCell cell) const {
    // Row-major: with a width of 5, column 3 of row 2 is 13. The cell must be inside the grid, as
    // a negative column or row would give a wrong or huge index.
    return static_cast<size_t>(cell.Row) * static_cast<size_t>(level_.Width) +
           static_cast<size_t>(cell.Column);
}

// Outside: beyond the grid, or a cell that is neither wall nor play area.
bool LevelParser::IsOutside(LevelCell cell) const {
    // Has to come first: TouchesOutside asks about cells one step beyond the grid, which have no
    // entry in inPlay_.
    if (!level_.Inside(cell))
        return true;
    return !inPlay_[Index(cell)] && CharAt(cell) != '#';
}

bool LevelParser::PlaceTiles() {
    level_.Tiles.assign(inPlay_.size(), LevelTileKind::None);
    for (int r = 0; r < level_.Height; ++r) {
        for (int c = 0; c < level_.Width; ++c) {
            const LevelCell cell{c, r};
            const char ch = CharAt(cell);
            LevelTileKind& tile = level_.Tiles[Index(cell)];
            if (inPlay_[Index(cell)]) {
                tile = LevelTileKind::Floor;
            } else if (ch == '#') {
                // A wall on the grid's edge always counts as outer, as some of its neighbours lie
                // beyond the grid. An inner wall has only walls and play area around it.
                tile = TouchesOutside(cell) ? LevelTileKind::OuterWall : LevelTileKind::InnerWall;
            } else if (ch != ' ') {
                return FailAt(cell,
                              Quoted(ch) +
                                  " lies outside the walls around the moving ball; only spaces may stand "
                                  "there");
            }
        }
    }
    // Both centres are measured from the tiles just placed, and BoardCentre subtracts Origin, so
    // Origin must be set before it is called.
    level_.Origin = BoundingCentre();
    if (!level_.CameraPosAuthored)
        level_.CameraPos = BoardCentre();
    return true;
}

// The eight neighbours, so that the wall cell at a concave corner of the ring counts as outer.
bool LevelParser::TouchesOutside(LevelCell cell) const {
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if ((dr != 0 || dc != 0) && IsOutside({cell.Column + dc, cell.Row + dr}))
                return true;
    return false;
}

LevelParser::Bounds LevelParser::TileBounds() const {
    // Starts inverted, so that the first tile sets all four sides. There is at least one tile, the
    // floor under the moving ball.
    Bounds b{level_.Width, -1, level_.Height, -1};
    for (int r = 0; r < level_.Height; ++r)
        for (int c = 0; c < level_.Width; ++c)
            if (level_.TileAt({c, r}) != LevelTileKind::None) {
                b.MinColumn = std::min(b.MinColumn, c);
                b.MaxColumn = std::max(b.MaxColumn, c);
                b.MinRow = std::min(b.MinRow, r);
                b.MaxRow = std::max(b.MaxRow, r);
            }
    return b;
}

LevelCell LevelParser::BoundingCentre() const {
    const Bounds b = TileBounds();
    // Integer division rounds an even span down to a real cell: columns 0 to 7 give column 3.
    return {(b.MinColumn + b.MaxColumn) / 2, (b.MinRow + b.MaxRow) / 2};
}

engine::Vector3 LevelParser::BoardCentre() const {
    const Bounds b = TileBounds();
    // What the rounding of Origin left over, 0 or half a cell on each axis. Columns 0 to 7 have
    // their middle at 3.5 and Origin at 3, so x is 0.5; rows 0 to 7 give z = -0.5, as z falls
    // while the row number rises.
    return {static_cast<float>(b.MinColumn + b.MaxColumn) / 2.0f - static_cast<float>(level_.Origin.Column),
            0.0f, static_cast<float>(level_.Origin.Row) - static_cast<float>(b.MinRow + b.MaxRow) / 2.0f};
}

bool LevelParser::PlaceObjects() {
    // Row by row, left to right, which fixes each ball's index in level_.Balls, the same index
    // that GridState::Remaining uses for its bits.
    for (int r = 0; r < level_.Height; ++r) {
        for (int c = 0; c < level_.Width; ++c) {
            const LevelCell cell{c, r};
            const char ch = CharAt(cell);
            // Dereferenced without a test because ReadBoardRow refused characters that KindOf does
            // not know.
            switch (*KindOf(ch)) {
                case CellKind::Ball:
                    level_.Balls.push_back({cell, BallValue(ch)});
                    break;
                case CellKind::Obstacle:
                    level_.Obstacles.push_back(cell);
                    break;
                case CellKind::Switch:
                    level_.Switches.push_back({cell, *SwitchDirectionOf(ch)});
                    break;
                case CellKind::Coin:
                    level_.Coins.push_back(cell);
                    break;
                case CellKind::ChestWithCoins:
                    level_.Chests.push_back({cell, true});
                    break;
                case CellKind::Chest:
                    level_.Chests.push_back({cell, false});
                    break;
                case CellKind::Spawner:
                    level_.ChestSpawners.push_back(cell);
                    break;
                // The moving ball ends up here too: FindMovingBall has stored it apart from
                // level_.Balls.
                default:
                    break;
            }
        }
    }
    return true;
}
