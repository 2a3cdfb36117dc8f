// Reading and rewriting level text files; the format is described in docs/LEVELS.md.
#include "level/LevelFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Boards are small; anything far larger is a mistake, and would only cost memory to read.
constexpr int MaxBoardSide = 100;
constexpr size_t MaxFileBytes = 1 << 20;
// A chest releases each coin as a scene object, so an absurd count would flood the scene.
constexpr float MaxChestCoins = 100;
// Some editors start UTF-8 files with a byte order mark; it is not part of the first line.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

struct TextLine {
    int Number = 0;
    std::string_view Text; // without the line break and without a "::" comment
    bool HadComment = false;
};

std::vector<TextLine> SplitLines(std::string_view text) {
    std::vector<TextLine> lines;
    int number = 1;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        TextLine entry{number, line, false};
        if (const size_t comment = line.find("::"); comment != std::string_view::npos) {
            entry.Text = line.substr(0, comment);
            entry.HadComment = true;
        }
        if (!(last && line.empty() && !lines.empty()))
            lines.push_back(entry);
        if (last)
            break;
        start = end + 1;
        ++number;
    }
    return lines;
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Whitespace-separated words of a header value, each with its 1-based column in the line.
struct Word {
    std::string_view Text;
    int Column = 0;
};

std::vector<Word> SplitWords(std::string_view line, size_t from) {
    std::vector<Word> words;
    size_t i = from;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.push_back({line.substr(start, i - start), static_cast<int>(start) + 1});
    }
    return words;
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<float> ParseNumber(std::string_view text) {
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string Quoted(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
        return std::string{"'"} + c + "'";
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "'\\x%02x'", byte);
    return buffer;
}

// A piece of the file quoted in a message: at most a few dozen bytes, with anything unprintable
// written as \xNN, so a file that is no level at all (a binary, a secrets file) is not echoed whole.
std::string Excerpt(std::string_view text) {
    constexpr size_t MaxBytes = 40;
    std::string out = "'";
    for (size_t i = 0; i < text.size() && i < MaxBytes; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            out += text[i];
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", byte);
            out += buffer;
        }
    }
    if (text.size() > MaxBytes)
        out += "...";
    return out + "'";
}

bool IsIdentifier(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front())))
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// What a board character stands for.
enum class CellKind {
    Space,
    Floor,
    Wall,
    Ball,
    MovingBall,
    Obstacle,
    Switch,
    Coin,
    ChestWithCoins,
    Chest,
    Spawner
};

std::optional<CellKind> KindOf(char c) {
    if (c >= 'a' && c <= 'k')
        return CellKind::Ball;
    if (c >= 'A' && c <= 'K')
        return CellKind::MovingBall;
    if (SwitchDirectionOf(c))
        return CellKind::Switch;
    switch (c) {
        case ' ':
            return CellKind::Space;
        case '-':
        case '_':
            return CellKind::Floor;
        case '#':
            return CellKind::Wall;
        case '!':
            return CellKind::Obstacle;
        case '$':
            return CellKind::Coin;
        case '&':
            return CellKind::ChestWithCoins;
        case '%':
            return CellKind::Chest;
        case '*':
            return CellKind::Spawner;
        default:
            return std::nullopt;
    }
}

bool LooksLikeBoard(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '\t' || KindOf(c).has_value(); });
}

int BallValue(char c) {
    const char base = c >= 'a' ? 'a' : 'A';
    return 2 << (c - base);
}

struct BoardRow {
    int Line = 0;
    std::string Cells; // trailing spaces removed
};

class Parser {
public:
    Parser(std::string_view text, std::string_view fileName) : text_(text), file_(fileName) {}

    LevelParseResult Run() {
        level_.SourceFile = std::string(file_);
        if (!ReadLines() || !CheckRequiredHeaders() || !BuildBoard())
            return {std::nullopt, error_};
        return {std::move(level_), std::nullopt};
    }

private:
    bool Fail(int line, int column, std::string message) {
        error_ = LevelFormatError{std::string(file_), line, column, std::move(message)};
        return false;
    }

    bool ReadLines() {
        enum class Stage { BeforeBoard, InBoard, AfterBoard } stage = Stage::BeforeBoard;
        for (const TextLine& line : SplitLines(text_)) {
            if (IsBlank(line.Text)) {
                // A comment line is as if absent; a truly blank line ends the board.
                if (!line.HadComment && stage == Stage::InBoard)
                    stage = Stage::AfterBoard;
                continue;
            }
            const size_t colon = line.Text.find(':');
            if (colon != std::string_view::npos && IsIdentifier(Trim(line.Text.substr(0, colon)))) {
                if (stage == Stage::InBoard)
                    stage = Stage::AfterBoard;
                if (!ReadHeader(line, colon))
                    return false;
                continue;
            }
            if (colon != std::string_view::npos && !LooksLikeBoard(line.Text.substr(0, colon))) {
                const int column = static_cast<int>(line.Text.find_first_not_of(" \t")) + 1;
                return Fail(line.Number, column,
                            Excerpt(Trim(line.Text.substr(0, colon))) +
                                " is not a header name: a header reads 'Key: value', the key letters and "
                                "digits only");
            }
            if (stage == Stage::AfterBoard) {
                const size_t first = line.Text.find_first_not_of(' ');
                return Fail(line.Number, static_cast<int>(first) + 1,
                            "a second board starts here; a level file holds one board, its rows on "
                            "consecutive lines");
            }
            stage = Stage::InBoard;
            if (!ReadBoardRow(line))
                return false;
        }
        return true;
    }

    bool ReadBoardRow(const TextLine& line) {
        std::string_view cells = line.Text;
        while (!cells.empty() && cells.back() == ' ')
            cells.remove_suffix(1);
        for (size_t i = 0; i < cells.size(); ++i) {
            const int column = static_cast<int>(i) + 1;
            if (cells[i] == '\t')
                return Fail(line.Number, column,
                            "tab in a board row; use spaces so that the columns line up");
            if (cells[i] == ':')
                return Fail(line.Number, column,
                            "unknown cell character ':' (a header line reads 'Key: value', a comment starts "
                            "with '::')");
            if (!KindOf(cells[i]))
                return Fail(line.Number, column, "unknown cell character " + Quoted(cells[i]));
        }
        if (static_cast<int>(cells.size()) > MaxBoardSide)
            return Fail(line.Number, MaxBoardSide + 1,
                        "board row is wider than " + std::to_string(MaxBoardSide) + " cells");
        if (static_cast<int>(rows_.size()) >= MaxBoardSide)
            return Fail(line.Number, 1, "board is taller than " + std::to_string(MaxBoardSide) + " rows");
        rows_.push_back({line.Number, std::string(cells)});
        return true;
    }

    bool ReadHeader(const TextLine& line, size_t colon) {
        const std::string key(Trim(line.Text.substr(0, colon)));
        const int keyColumn = static_cast<int>(line.Text.find_first_not_of(" \t")) + 1;
        if (const auto seen = headerLines_.find(key); seen != headerLines_.end())
            return Fail(line.Number, keyColumn,
                        "duplicate header " + Excerpt(key) + " (first given on line " +
                            std::to_string(seen->second) + ")");
        headerLines_[key] = line.Number;

        const std::vector<Word> words = SplitWords(line.Text, colon + 1);
        const int valueColumn = words.empty() ? static_cast<int>(colon) + 2 : words.front().Column;
        RecordHeaderLine(key, line.Number);
        if (key == "Format")
            return ReadFormat(line.Number, words, valueColumn);
        if (key == "Title") {
            level_.Title = std::string(Trim(line.Text.substr(colon + 1)));
            return true;
        }
        if (key == "CameraSize")
            return ReadCameraSize(line.Number, words, valueColumn);
        if (key == "CameraPos")
            return ReadCameraPos(line.Number, words, valueColumn);
        if (key == "Stars")
            return ReadStars(line.Number, words, valueColumn);
        if (key == "ChestCoins")
            return ReadChestCoins(line.Number, words, valueColumn);
        return Fail(line.Number, keyColumn,
                    "unknown header " + Excerpt(key) +
                        " (known: Format, Title, CameraSize, CameraPos, Stars, ChestCoins)");
    }

    void RecordHeaderLine(const std::string& key, int line) {
        LevelHeaderLines& lines = level_.HeaderLines;
        int* slot = key == "Format"       ? &lines.Format
                    : key == "Title"      ? &lines.Title
                    : key == "CameraSize" ? &lines.CameraSize
                    : key == "CameraPos"  ? &lines.CameraPos
                    : key == "Stars"      ? &lines.Stars
                    : key == "ChestCoins" ? &lines.ChestCoins
                                          : nullptr;
        if (slot)
            *slot = line;
    }

    bool ReadFormat(int line, const std::vector<Word>& words, int valueColumn) {
        const std::optional<int> version = words.size() == 1 ? ParseInt(words[0].Text) : std::nullopt;
        if (!version)
            return Fail(line, valueColumn, "Format expects one whole number, the format version");
        if (*version != LevelFormatVersion)
            return Fail(line, valueColumn,
                        "unsupported format version " + std::to_string(*version) +
                            " (this build reads version " + std::to_string(LevelFormatVersion) + ")");
        return true;
    }

    bool ReadCameraSize(int line, const std::vector<Word>& words, int valueColumn) {
        const std::optional<float> size = words.size() == 1 ? ParseNumber(words[0].Text) : std::nullopt;
        if (!size || *size <= 0)
            return Fail(line, valueColumn, "CameraSize expects one positive number");
        level_.CameraSize = *size;
        return true;
    }

    bool ReadCameraPos(int line, const std::vector<Word>& words, int valueColumn) {
        if (words.size() != 3)
            return Fail(line, valueColumn, "CameraPos expects three numbers: x y z");
        float xyz[3] = {};
        for (size_t i = 0; i < 3; ++i) {
            const std::optional<float> value = ParseNumber(words[i].Text);
            if (!value)
                return Fail(line, words[i].Column, Excerpt(words[i].Text) + " is not a number");
            xyz[i] = *value;
        }
        level_.CameraPos = {xyz[0], xyz[1], xyz[2]};
        level_.CameraPosAuthored = true;
        return true;
    }

    bool ReadStars(int line, const std::vector<Word>& words, int valueColumn) {
        if (words.empty())
            return Fail(line, valueColumn, "Stars expects one or more move counts");
        for (const Word& word : words) {
            const std::optional<int> moves = ParseInt(word.Text);
            if (!moves || *moves < 1)
                return Fail(line, word.Column,
                            Excerpt(word.Text) + " is not a positive whole number of moves");
            if (!level_.MovesForStars.empty() && *moves < level_.MovesForStars.back())
                return Fail(line, word.Column, "star move counts must not decrease");
            level_.MovesForStars.push_back(*moves);
        }
        return true;
    }

    bool ReadChestCoins(int line, const std::vector<Word>& words, int valueColumn) {
        if (words.size() != 2)
            return Fail(line, valueColumn, "ChestCoins expects two numbers: the fewest and the most coins");
        float range[2] = {};
        for (size_t i = 0; i < 2; ++i) {
            const std::optional<float> value = ParseNumber(words[i].Text);
            if (!value || *value < 0 || *value > MaxChestCoins)
                return Fail(line, words[i].Column,
                            Excerpt(words[i].Text) + " is not a coin count from 0 to " +
                                std::to_string(static_cast<int>(MaxChestCoins)));
            range[i] = *value;
        }
        if (range[1] < range[0])
            return Fail(line, words[1].Column, "ChestCoins: the most coins is less than the fewest");
        level_.ChestCoinsMin = range[0];
        level_.ChestCoinsMax = range[1];
        return true;
    }

    bool CheckRequiredHeaders() {
        if (!headerLines_.contains("Format"))
            return Fail(1, 1, "missing header 'Format: " + std::to_string(LevelFormatVersion) + "'");
        if (rows_.empty())
            return Fail(1, 1, "no board: draw the board as rows of cell characters");
        if (!headerLines_.contains("CameraSize"))
            return Fail(1, 1, "missing header 'CameraSize' (7 for a board about 7 cells wide)");
        return true;
    }

    char CharAt(LevelCell cell) const {
        if (cell.Row < 0 || cell.Row >= static_cast<int>(rows_.size()) || cell.Column < 0)
            return ' ';
        const std::string& row = rows_[static_cast<size_t>(cell.Row)].Cells;
        return cell.Column < static_cast<int>(row.size()) ? row[static_cast<size_t>(cell.Column)] : ' ';
    }

    bool FailAt(LevelCell cell, std::string message) {
        return Fail(rows_[static_cast<size_t>(cell.Row)].Line, cell.Column + 1, std::move(message));
    }

    std::string Where(LevelCell cell) const {
        return "line " + std::to_string(rows_[static_cast<size_t>(cell.Row)].Line) + ", column " +
               std::to_string(cell.Column + 1);
    }

    bool BuildBoard() {
        level_.Height = static_cast<int>(rows_.size());
        level_.Width = 0;
        for (const BoardRow& row : rows_) {
            level_.RowLines.push_back(row.Line);
            level_.Width = std::max(level_.Width, static_cast<int>(row.Cells.size()));
        }
        return FindMovingBall() && FloodPlayArea() && PlaceTiles() && PlaceObjects();
    }

    bool FindMovingBall() {
        std::optional<LevelCell> found;
        for (int r = 0; r < level_.Height; ++r) {
            for (int c = 0; c < level_.Width; ++c) {
                const LevelCell cell{c, r};
                if (KindOf(CharAt(cell)) != CellKind::MovingBall)
                    continue;
                if (found)
                    return FailAt(cell, "second moving ball (the first is at " + Where(*found) +
                                            "); a board has exactly one capital letter");
                found = cell;
            }
        }
        if (!found)
            return Fail(rows_.front().Line, 1,
                        "no moving ball: mark the player's ball with a capital letter A…K");
        level_.MovingBall = {*found, BallValue(CharAt(*found))};
        return true;
    }

    // The play area is every cell the moving ball could ever reach through non-wall cells. If it
    // touches the edge of the grid, some slide could leave the board.
    bool FloodPlayArea() {
        const size_t count = static_cast<size_t>(level_.Width) * static_cast<size_t>(level_.Height);
        inPlay_.assign(count, false);
        std::vector<LevelCell> frontier{level_.MovingBall.Cell};
        inPlay_[Index(level_.MovingBall.Cell)] = true;
        for (size_t next = 0; next < frontier.size(); ++next) {
            const LevelCell cell = frontier[next];
            if (cell.Column == 0 || cell.Row == 0 || cell.Column == level_.Width - 1 ||
                cell.Row == level_.Height - 1)
                return FailAt(cell,
                              "the board is not closed: the moving ball could reach the edge of the board "
                              "here; surround the play area with walls '#'");
            for (const LevelDirection direction : AllLevelDirections) {
                const LevelCell neighbour = StepCell(cell, direction);
                if (inPlay_[Index(neighbour)] || CharAt(neighbour) == '#')
                    continue;
                inPlay_[Index(neighbour)] = true;
                frontier.push_back(neighbour);
            }
        }
        return true;
    }

    size_t Index(LevelCell cell) const {
        return static_cast<size_t>(cell.Row) * static_cast<size_t>(level_.Width) +
               static_cast<size_t>(cell.Column);
    }

    // Outside: beyond the grid, or a cell that is neither wall nor play area.
    bool IsOutside(LevelCell cell) const {
        if (!level_.Inside(cell))
            return true;
        return !inPlay_[Index(cell)] && CharAt(cell) != '#';
    }

    bool PlaceTiles() {
        level_.Tiles.assign(inPlay_.size(), LevelTileKind::None);
        for (int r = 0; r < level_.Height; ++r) {
            for (int c = 0; c < level_.Width; ++c) {
                const LevelCell cell{c, r};
                const char ch = CharAt(cell);
                LevelTileKind& tile = level_.Tiles[Index(cell)];
                if (inPlay_[Index(cell)]) {
                    tile = LevelTileKind::Floor;
                } else if (ch == '#') {
                    tile = TouchesOutside(cell) ? LevelTileKind::OuterWall : LevelTileKind::InnerWall;
                } else if (ch != ' ') {
                    return FailAt(cell,
                                  Quoted(ch) +
                                      " lies outside the walls around the moving ball; only spaces may stand "
                                      "there");
                }
            }
        }
        level_.Origin = BoundingCentre();
        if (!level_.CameraPosAuthored)
            level_.CameraPos = BoardCentre();
        return true;
    }

    // The eight neighbours, so that the wall cell at a concave corner of the ring counts as outer.
    bool TouchesOutside(LevelCell cell) const {
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                if ((dr != 0 || dc != 0) && IsOutside({cell.Column + dc, cell.Row + dr}))
                    return true;
        return false;
    }

    struct Bounds {
        int MinColumn, MaxColumn, MinRow, MaxRow;
    };

    Bounds TileBounds() const {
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

    LevelCell BoundingCentre() const {
        const Bounds b = TileBounds();
        return {(b.MinColumn + b.MaxColumn) / 2, (b.MinRow + b.MaxRow) / 2};
    }

    engine::Vector3 BoardCentre() const {
        const Bounds b = TileBounds();
        return {static_cast<float>(b.MinColumn + b.MaxColumn) / 2.0f -
                    static_cast<float>(level_.Origin.Column),
                0.0f, static_cast<float>(level_.Origin.Row) - static_cast<float>(b.MinRow + b.MaxRow) / 2.0f};
    }

    bool PlaceObjects() {
        for (int r = 0; r < level_.Height; ++r) {
            for (int c = 0; c < level_.Width; ++c) {
                const LevelCell cell{c, r};
                const char ch = CharAt(cell);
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
                    default:
                        break;
                }
            }
        }
        return true;
    }

    std::string_view text_;
    std::string_view file_;
    LevelData level_;
    std::optional<LevelFormatError> error_;
    std::map<std::string, int> headerLines_;
    std::vector<BoardRow> rows_;
    std::vector<bool> inPlay_;
};

std::string JoinMoves(const std::vector<int>& moves) {
    std::string text;
    for (const int m : moves) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(m);
    }
    return text;
}

} // namespace

std::string LevelFormatError::ToString() const {
    if (Line <= 0)
        return File + ": " + Message;
    return File + ":" + std::to_string(Line) + ":" + std::to_string(Column) + ": " + Message;
}

LevelParseResult ParseLevel(std::string_view text, std::string_view fileName) {
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    return Parser(text, fileName).Run();
}

std::optional<std::string> ReadLevelText(const std::string& path, std::string* problem) {
    // A FIFO or a device would block the open or never end; a level is only ever a plain file.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        if (problem)
            *problem = "is not a regular file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (problem)
            *problem = "cannot open the file";
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > MaxFileBytes) {
            if (problem)
                *problem = "the file is larger than a level can be (1 MiB)";
            return std::nullopt;
        }
    }
    if (in.bad()) {
        if (problem)
            *problem = "cannot read the file";
        return std::nullopt;
    }
    return text;
}

LevelParseResult LoadLevelFile(const std::string& path, std::string_view displayName) {
    const std::string name = displayName.empty() ? path : std::string(displayName);
    std::string problem;
    const std::optional<std::string> text = ReadLevelText(path, &problem);
    if (!text)
        return {std::nullopt, LevelFormatError{name, 0, 0, problem}};
    return ParseLevel(*text, name);
}

std::string WriteHeader(std::string_view text, std::string_view key, std::string_view value) {
    if (text.starts_with(ByteOrderMark))
        return std::string(ByteOrderMark) + WriteHeader(text.substr(ByteOrderMark.size()), key, value);
    const std::string newline = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";

    // Byte offsets of each line's start, so that an edit touches nothing else.
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            starts.push_back(i + 1);

    std::optional<size_t> lastHeaderEnd; // offset just past the last header line above the board
    bool boardSeen = false;
    for (size_t n = 0; n < starts.size(); ++n) {
        const size_t begin = starts[n];
        const size_t end = n + 1 < starts.size() ? starts[n + 1] : text.size();
        std::string_view line = text.substr(begin, end - begin);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.remove_suffix(1);
        const size_t comment = line.find("::");
        const std::string_view content = comment == std::string_view::npos ? line : line.substr(0, comment);
        const size_t colon = content.find(':');
        const bool header = colon != std::string_view::npos && IsIdentifier(Trim(content.substr(0, colon)));
        if (header && Trim(content.substr(0, colon)) == key) {
            // Keep the key as written and any comment after the value.
            std::string replaced(text.substr(0, begin));
            replaced += content.substr(0, colon + 1);
            replaced += ' ';
            replaced += value;
            if (comment != std::string_view::npos) {
                replaced += "  ";
                replaced += line.substr(comment);
            }
            replaced += text.substr(begin + line.size());
            return replaced;
        }
        if (header && !boardSeen)
            lastHeaderEnd = end;
        if (!header && !IsBlank(content))
            boardSeen = true;
    }

    const size_t at = lastHeaderEnd.value_or(0);
    std::string inserted(text.substr(0, at));
    if (at > 0 && inserted.back() != '\n')
        inserted += newline;
    inserted += std::string(key) + ": " + std::string(value) + newline;
    inserted += text.substr(at);
    return inserted;
}

std::string WriteStarsHeader(std::string_view text, const std::vector<int>& movesForStars) {
    return WriteHeader(text, "Stars", JoinMoves(movesForStars));
}
