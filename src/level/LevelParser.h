// LevelParser: reads one level file's text into LevelData, stopping at its first problem. Its lines
// and headers are read in LevelParseLines.cpp, the board they drew is checked and placed in
// LevelParseBoard.cpp. Used through ParseLevel (LevelFormat.h).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/LevelData.h"
#include "level/LevelFileText.h"
#include "level/LevelFormat.h"

class LevelParser {
public:
    LevelParser(std::string_view text, std::string_view fileName) : text_(text), file_(fileName) {}

    LevelParseResult Run();

private:
    using TextLine = LevelFileText::TextLine;
    using Word = LevelFileText::Word;

    struct BoardRow {
        int Line = 0;
        std::string Cells; // trailing spaces removed
    };
    struct Bounds {
        int MinColumn, MaxColumn, MinRow, MaxRow;
    };

    bool Fail(int line, int column, std::string message) {
        error_ = LevelFormatError{std::string(file_), line, column, std::move(message)};
        return false;
    }

    // The lines and their headers.
    bool ReadLines();
    bool ReadBoardRow(const TextLine& line);
    bool ReadHeader(const TextLine& line, size_t colon);
    void RecordHeaderLine(const std::string& key, int line);
    bool ReadFormat(int line, const std::vector<Word>& words, int valueColumn);
    bool ReadCameraSize(int line, const std::vector<Word>& words, int valueColumn);
    bool ReadCameraPos(int line, const std::vector<Word>& words, int valueColumn);
    bool ReadStars(int line, const std::vector<Word>& words, int valueColumn);
    bool ReadChestCoins(int line, const std::vector<Word>& words, int valueColumn);
    bool CheckRequiredHeaders();

    // The board the rows drew.
    char CharAt(LevelCell cell) const;
    bool FailAt(LevelCell cell, std::string message);
    std::string Where(LevelCell cell) const;
    bool BuildBoard();
    bool FindMovingBall();
    bool FloodPlayArea();
    size_t Index(LevelCell cell) const;
    bool IsOutside(LevelCell cell) const;
    bool PlaceTiles();
    bool TouchesOutside(LevelCell cell) const;
    Bounds TileBounds() const;
    LevelCell BoundingCentre() const;
    engine::Vector3 BoardCentre() const;
    bool PlaceObjects();

    std::string_view text_;
    std::string_view file_;
    LevelData level_;
    std::optional<LevelFormatError> error_;
    std::map<std::string, int> headerLines_;
    std::vector<BoardRow> rows_;
    std::vector<bool> inPlay_;
};
