// The level text format: reading a .level file into LevelData, and rewriting its header lines.
#pragma once

#include "level/LevelData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The version this build reads and writes (the file's "Format:" header).
inline constexpr int LevelFormatVersion = 1;

// A level file could not be read. Line and Column are 1-based; both are 0 when the problem is
// the file as a whole (it cannot be opened).
struct LevelFormatError {
    std::string File;
    int Line = 0;
    int Column = 0;
    std::string Message;

    // "assets/levels/012.level:7:4: unknown cell character 'x'"
    std::string ToString() const;
};

// Exactly one of Level and Error is set.
struct LevelParseResult {
    std::optional<LevelData> Level;
    std::optional<LevelFormatError> Error;

    explicit operator bool() const { return Level.has_value(); }
};

// Reads a level from its text. `fileName` is used in messages and kept as LevelData::SourceFile.
// Stops at the first problem; nothing is guessed.
LevelParseResult ParseLevel(std::string_view text, std::string_view fileName);

// Reads the file at `path`; messages name it `displayName` (the path itself when empty).
LevelParseResult LoadLevelFile(const std::string& path, std::string_view displayName = {});

// Reads a whole text file, refusing anything larger than a level could sensibly be, and anything
// that is not a regular file (a FIFO or a device) before opening it.
// Returns nothing (and sets `problem`) when the file cannot be read.
std::optional<std::string> ReadLevelText(const std::string& path, std::string* problem = nullptr);

// The same text with its header `key` set to `value`: an existing line of that key has its value
// replaced (a trailing comment is kept); otherwise a line is added after the last header above the
// board. Every other byte is left as it was. `text` must be a level that ParseLevel accepts.
std::string WriteHeader(std::string_view text, std::string_view key, std::string_view value);
// The value of a Stars line: the move counts with a space between each two ("5 7 10").
std::string StarsHeaderValue(const std::vector<int>& movesForStars);
// WriteHeader of the Stars line.
std::string WriteStarsHeader(std::string_view text, const std::vector<int>& movesForStars);
