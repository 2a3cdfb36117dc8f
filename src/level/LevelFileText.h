// LevelFileText: the pieces a level file's text is read in: its lines (comments cut off), the words of a
// header value, numbers, and the excerpts that messages quote.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace LevelFileText {

// Some editors start UTF-8 files with a byte order mark; it is not part of the first line.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

struct TextLine {
    int Number = 0;
    std::string_view Text; // without the line break and without a "::" comment
    bool HadComment = false;
};

// The lines of `text`, numbered from 1; a last line left empty by a final line break is no line.
std::vector<TextLine> SplitLines(std::string_view text);
// Nothing but spaces and tabs.
bool IsBlank(std::string_view text);
// Without the spaces and tabs at either end.
std::string_view Trim(std::string_view text);

// Whitespace-separated words of a header value, each with its 1-based column in the line.
struct Word {
    std::string_view Text;
    int Column = 0;
};

// The words of `line` from byte `from` on.
std::vector<Word> SplitWords(std::string_view line, size_t from);

// The whole of `text` as a number: nothing for anything else (a sign alone, trailing text, and for
// ParseNumber a number that is not finite).
std::optional<int> ParseInt(std::string_view text);
std::optional<float> ParseNumber(std::string_view text);

// A character as a message quotes it: 'x', or '\xNN' when it is not printable.
std::string Quoted(char c);
// A piece of the file quoted in a message: at most a few dozen bytes, with anything unprintable
// written as \xNN, so a file that is no level at all (a binary, a secrets file) is not echoed whole.
std::string Excerpt(std::string_view text);
// A header key: a letter, then letters and digits.
bool IsIdentifier(std::string_view text);

} // namespace LevelFileText
