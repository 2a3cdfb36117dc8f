// Rewriting a level file's header lines, leaving every other byte as it was.
#include "level/LevelFormat.h"

#include <optional>

#include "level/LevelFileText.h"

using LevelFileText::ByteOrderMark;
using LevelFileText::IsBlank;
using LevelFileText::IsIdentifier;
using LevelFileText::Trim;

// Sets one `key: value` header in a level's text and returns the new text. A single pass over the
// lines replaces the value at the first header whose key matches; failing that, a new line goes in
// after the last header above the board. The stars variant formats its move counts and goes
// through the same path.
std::string WriteHeader(std::string_view text, std::string_view key, std::string_view value) {
    // The mark is set aside first, so it neither becomes part of the first key nor ends up below a
    // line inserted at offset 0.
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
        // The comment is cut off before the colon is sought, so `Stars:: x` is no header.
        const size_t comment = line.find("::");
        const std::string_view content = comment == std::string_view::npos ? line : line.substr(0, comment);
        const size_t colon = content.find(':');
        const bool header = colon != std::string_view::npos && IsIdentifier(Trim(content.substr(0, colon)));
        // This match ignores boardSeen, so a matching header below the board is replaced too.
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
            // `line` has lost its line ending, so the copy resumes at the original one.
            replaced += text.substr(begin + line.size());
            return replaced;
        }
        if (header && !boardSeen)
            lastHeaderEnd = end;
        // Blank and comment-only lines do not end the header block.
        if (!header && !IsBlank(content))
            boardSeen = true;
    }

    const size_t at = lastHeaderEnd.value_or(0);
    std::string inserted(text.substr(0, at));
    // The last header may end the file without a newline.
    if (at > 0 && inserted.back() != '\n')
        inserted += newline;
    inserted += std::string(key) + ": " + std::string(value) + newline;
    inserted += text.substr(at);
    return inserted;
}

std::string WriteStarsHeader(std::string_view text, const std::vector<int>& movesForStars) {
    return WriteHeader(text, "Stars", StarsHeaderValue(movesForStars));
}

// {12, 15, 20} gives "12 15 20"; an empty list gives an empty value.
std::string StarsHeaderValue(const std::vector<int>& movesForStars) {
    std::string text;
    for (const int m : movesForStars) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(m);
    }
    return text;
}
