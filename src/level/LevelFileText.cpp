// LevelFileText: splitting a level file's text into lines and words, reading numbers, quoting excerpts.
#include "level/LevelFileText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace LevelFileText {

std::vector<TextLine> SplitLines(std::string_view text) {
    std::vector<TextLine> lines;
    int number = 1;
    size_t start = 0;
    // The <= lets empty text through once, so it yields a single empty line numbered 1. It also
    // allows a pass with start at the very end, after a final newline.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Dropping the carriage return makes files with Windows line ends read the same as others.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        TextLine entry{number, line, false};
        if (const size_t comment = line.find("::"); comment != std::string_view::npos) {
            entry.Text = line.substr(0, comment);
            entry.HadComment = true;
        }
        // A final newline does not begin another line: "a\nb\n" gives two entries, not three. The
        // test uses the line before its comment was cut, so a last line holding only a comment is
        // kept.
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

// Columns are 1-based and counted from the start of the line, not from `from`: in "Title: ab" with
// from = 6, the word "ab" starts at index 7 and gets column 8.
std::vector<Word> SplitWords(std::string_view line, size_t from) {
    std::vector<Word> words;
    size_t i = from;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        // Blanks at the end of the line leave i equal to start; without this test they would add
        // an empty word.
        if (i > start)
            words.push_back({line.substr(start, i - start), static_cast<int>(start) + 1});
    }
    return words;
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character that does not fit, so the end must be
    // compared as well: "12x" reads 12 but is refused. Empty text and numbers too large for an int
    // set ec.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<float> ParseNumber(std::string_view text) {
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string Quoted(char c) {
    // Where char is signed, a byte from 0x80 up would be negative and print as a long run of f
    // digits; as an unsigned char it gives two.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
        return std::string{"'"} + c + "'";
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "'\\x%02x'", byte);
    return buffer;
}

std::string Excerpt(std::string_view text) {
    constexpr size_t MaxBytes = 40;
    std::string out = "'";
    // The limit counts bytes of the input, not of the result: 40 unprintable bytes become 160
    // characters.
    for (size_t i = 0; i < text.size() && i < MaxBytes; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A backslash is escaped too, as \x5c, so an escape in the excerpt cannot be confused with
        // the same characters typed in the file.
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
    // The cast is required because isalpha is undefined for negative values other than EOF. Digits
    // may follow but not lead: "a1" passes, "1a" does not.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front())))
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

} // namespace LevelFileText
