// LevelParser: a level file's lines, each a header, a board row, a comment or blank, and the values
// of its headers.
#include "level/LevelParser.h"

#include "level/LevelCells.h"

using namespace LevelFileText;
using LevelCells::KindOf;
using LevelCells::LooksLikeBoard;

namespace {

// Boards are small; anything far larger is a mistake, and would only cost memory to read.
constexpr int MaxBoardSide = 100;
// A chest releases each coin as a scene object, so an absurd count would flood the scene.
constexpr float MaxChestCoins = 100;

} // namespace

LevelParseResult LevelParser::Run() {
    level_.SourceFile = std::string(file_);
    // Each step needs the one before it: the headers may also follow the board, so they can be
    // checked only after the last line, and BuildBoard needs at least one row.
    if (!ReadLines() || !CheckRequiredHeaders() || !BuildBoard())
        return {std::nullopt, error_};
    // The level is moved out, so a parser is good for one Run.
    return {std::move(level_), std::nullopt};
}

// Sorts each line by what it holds and tracks the stage, so that headers may stand before or after
// the board while the board itself stays in one piece.
bool LevelParser::ReadLines() {
    enum class Stage { BeforeBoard, InBoard, AfterBoard } stage = Stage::BeforeBoard;
    for (const TextLine& line : SplitLines(text_)) {
        if (IsBlank(line.Text)) {
            // A comment line is as if absent; a truly blank line ends the board.
            if (!line.HadComment && stage == Stage::InBoard)
                stage = Stage::AfterBoard;
            continue;
        }
        const size_t colon = line.Text.find(':');
        // The first colon decides, so a value may hold more of them: 'Title: a:b' has the key
        // Title and the value 'a:b'. Headers are tested before board rows, whatever the stage.
        if (colon != std::string_view::npos && IsIdentifier(Trim(line.Text.substr(0, colon)))) {
            // A header ends the board just as a blank line does; a row after it counts as a second
            // board.
            if (stage == Stage::InBoard)
                stage = Stage::AfterBoard;
            if (!ReadHeader(line, colon))
                return false;
            continue;
        }
        // Text before the colon that looks like board cells is let through, so that ReadBoardRow
        // can point at the colon itself instead of complaining about a header name.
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

// Leading spaces are kept, since a cell's column is its position in the line; only trailing ones
// go, so that they do not widen the board.
bool LevelParser::ReadBoardRow(const TextLine& line) {
    std::string_view cells = line.Text;
    while (!cells.empty() && cells.back() == ' ')
        cells.remove_suffix(1);
    for (size_t i = 0; i < cells.size(); ++i) {
        const int column = static_cast<int>(i) + 1;
        // A tab is one character here but several columns wide in an editor, so the cells after it
        // would not be where they seem to be.
        if (cells[i] == '\t')
            return Fail(line.Number, column, "tab in a board row; use spaces so that the columns line up");
        if (cells[i] == ':')
            return Fail(line.Number, column,
                        "unknown cell character ':' (a header line reads 'Key: value', a comment starts "
                        "with '::')");
        // PlaceObjects relies on this test when it dereferences KindOf's answer.
        if (!KindOf(cells[i]))
            return Fail(line.Number, column, "unknown cell character " + Quoted(cells[i]));
    }
    // Columns count from 1, so the error points at the first cell too many: column 101 for a limit
    // of 100.
    if (static_cast<int>(cells.size()) > MaxBoardSide)
        return Fail(line.Number, MaxBoardSide + 1,
                    "board row is wider than " + std::to_string(MaxBoardSide) + " cells");
    // Tested before the row is added, hence >=: the 100th row still fits and the next one fails.
    if (static_cast<int>(rows_.size()) >= MaxBoardSide)
        return Fail(line.Number, 1, "board is taller than " + std::to_string(MaxBoardSide) + " rows");
    rows_.push_back({line.Number, std::string(cells)});
    return true;
}

bool LevelParser::ReadHeader(const TextLine& line, size_t colon) {
    const std::string key(Trim(line.Text.substr(0, colon)));
    const int keyColumn = static_cast<int>(line.Text.find_first_not_of(" \t")) + 1;
    // Refused rather than letting the later one win; the message names the line of the first.
    if (const auto seen = headerLines_.find(key); seen != headerLines_.end())
        return Fail(line.Number, keyColumn,
                    "duplicate header " + Excerpt(key) + " (first given on line " +
                        std::to_string(seen->second) + ")");
    // Noted before the key is known to be valid, which does no harm, as an unknown key ends the
    // parse below. CheckRequiredHeaders looks here for the headers that must be present.
    headerLines_[key] = line.Number;

    const std::vector<Word> words = SplitWords(line.Text, colon + 1);
    // With no value, errors point just past the colon: in 'Stars:' the colon has index 5, which is
    // column 6, so the column is 7.
    const int valueColumn = words.empty() ? static_cast<int>(colon) + 2 : words.front().Column;
    RecordHeaderLine(key, line.Number);
    if (key == "Format")
        return ReadFormat(line.Number, words, valueColumn);
    if (key == "Title") {
        // Taken from the line rather than from the words, so that the spacing inside a title
        // survives. An empty title is accepted.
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
    // Reached only when no branch above took the key. A new header needs a branch there, a slot in
    // RecordHeaderLine and a place in this message.
    return Fail(line.Number, keyColumn,
                "unknown header " + Excerpt(key) +
                    " (known: Format, Title, CameraSize, CameraPos, Stars, ChestCoins)");
}

void LevelParser::RecordHeaderLine(const std::string& key, int line) {
    LevelHeaderLines& lines = level_.HeaderLines;
    // An unknown key gets no slot and is passed over in silence here; ReadHeader reports it
    // afterwards.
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

bool LevelParser::ReadFormat(int line, const std::vector<Word>& words, int valueColumn) {
    // No value, several words and a word that is not a whole number all end up as nullopt and
    // share one message.
    const std::optional<int> version = words.size() == 1 ? ParseInt(words[0].Text) : std::nullopt;
    if (!version)
        return Fail(line, valueColumn, "Format expects one whole number, the format version");
    // Only an exact match passes; lower versions are refused as well as higher ones.
    if (*version != LevelFormatVersion)
        return Fail(line, valueColumn,
                    "unsupported format version " + std::to_string(*version) + " (this build reads version " +
                        std::to_string(LevelFormatVersion) + ")");
    return true;
}

bool LevelParser::ReadCameraSize(int line, const std::vector<Word>& words, int valueColumn) {
    const std::optional<float> size = words.size() == 1 ? ParseNumber(words[0].Text) : std::nullopt;
    if (!size || *size <= 0)
        return Fail(line, valueColumn, "CameraSize expects one positive number");
    level_.CameraSize = *size;
    return true;
}

bool LevelParser::ReadCameraPos(int line, const std::vector<Word>& words, int valueColumn) {
    if (words.size() != 3)
        return Fail(line, valueColumn, "CameraPos expects three numbers: x y z");
    float xyz[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        const std::optional<float> value = ParseNumber(words[i].Text);
        if (!value)
            return Fail(line, words[i].Column, Excerpt(words[i].Text) + " is not a number");
        xyz[i] = *value;
    }
    // Stored only once all three numbers have been read. The flag keeps PlaceTiles from replacing
    // the position with the board's centre, even if this header comes after the board.
    level_.CameraPos = {xyz[0], xyz[1], xyz[2]};
    level_.CameraPosAuthored = true;
    return true;
}

bool LevelParser::ReadStars(int line, const std::vector<Word>& words, int valueColumn) {
    if (words.empty())
        return Fail(line, valueColumn, "Stars expects one or more move counts");
    for (const Word& word : words) {
        const std::optional<int> moves = ParseInt(word.Text);
        if (!moves || *moves < 1)
            return Fail(line, word.Column, Excerpt(word.Text) + " is not a positive whole number of moves");
        // Equal neighbours are allowed: '5 5 8' passes, while '5 8 7' fails at the 7. Comparing
        // with the last stored count is enough to keep the whole list in order.
        if (!level_.MovesForStars.empty() && *moves < level_.MovesForStars.back())
            return Fail(line, word.Column, "star move counts must not decrease");
        level_.MovesForStars.push_back(*moves);
    }
    return true;
}

bool LevelParser::ReadChestCoins(int line, const std::vector<Word>& words, int valueColumn) {
    if (words.size() != 2)
        return Fail(line, valueColumn, "ChestCoins expects two numbers: the fewest and the most coins");
    float range[2] = {};
    for (size_t i = 0; i < 2; ++i) {
        const std::optional<float> value = ParseNumber(words[i].Text);
        // Both ends are included, so 0 and MaxChestCoins pass. The missing value is tested first,
        // as the comparisons dereference it.
        if (!value || *value < 0 || *value > MaxChestCoins)
            return Fail(line, words[i].Column,
                        Excerpt(words[i].Text) + " is not a coin count from 0 to " +
                            std::to_string(static_cast<int>(MaxChestCoins)));
        range[i] = *value;
    }
    // Equal numbers are fine and give a fixed count. The error points at the second number.
    if (range[1] < range[0])
        return Fail(line, words[1].Column, "ChestCoins: the most coins is less than the fewest");
    level_.ChestCoinsMin = range[0];
    level_.ChestCoinsMax = range[1];
    return true;
}

bool LevelParser::CheckRequiredHeaders() {
    // Presence is all that is left to check, as ReadHeader has already refused bad values.
    // Something absent has no line of its own, so these errors point at the start of the file.
    if (!headerLines_.contains("Format"))
        return Fail(1, 1, "missing header 'Format: " + std::to_string(LevelFormatVersion) + "'");
    if (rows_.empty())
        return Fail(1, 1, "no board: draw the board as rows of cell characters");
    // CameraPos can be worked out from the board when it is absent, but nothing here derives a
    // size, so this header is required. Title, Stars and ChestCoins may be left out.
    if (!headerLines_.contains("CameraSize"))
        return Fail(1, 1, "missing header 'CameraSize' (7 for a board about 7 cells wide)");
    return true;
}
