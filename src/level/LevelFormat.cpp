// Reading level files: the error's text, and the entry points over LevelParser; the format is
// described in docs/LEVELS.md.
#include "level/LevelFormat.h"

#include <filesystem>
#include <fstream>

#include "level/LevelParser.h"

namespace {

// A level is a few hundred bytes; anything far larger is a mistake, and would only cost memory to read.
constexpr size_t MaxFileBytes = 1 << 20;

} // namespace

std::string LevelFormatError::ToString() const {
    if (Line <= 0)
        return File + ": " + Message;
    return File + ":" + std::to_string(Line) + ":" + std::to_string(Column) + ": " + Message;
}

LevelParseResult ParseLevel(std::string_view text, std::string_view fileName) {
    if (text.starts_with(LevelFileText::ByteOrderMark))
        text.remove_prefix(LevelFileText::ByteOrderMark.size());
    return LevelParser(text, fileName).Run();
}

// The bytes are returned unchanged, line breaks and byte order mark included. On failure the
// result is empty and the reason goes to `problem`, which may be null.
std::optional<std::string> ReadLevelText(const std::string& path, std::string* problem) {
    // A FIFO or a device would block the open or never end; a level is only ever a plain file.
    std::error_code ec;
    // Passing ec keeps this from throwing. A missing file is let through to the open below, which
    // reports it; a symbolic link is judged by what it points to.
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
    // The last block is usually shorter than the buffer: read then fails, but gcount is above 0
    // and its bytes are still added. The next pass reads nothing and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        // The size is tested after each block rather than at the end, so no more than one block
        // past the limit is ever held.
        if (text.size() > MaxFileBytes) {
            if (problem)
                *problem = "the file is larger than a level can be (1 MiB)";
            return std::nullopt;
        }
    }
    // Reaching the end of the file also stops the loop but does not set bad, so only a real read
    // error ends up here.
    if (in.bad()) {
        if (problem)
            *problem = "cannot read the file";
        return std::nullopt;
    }
    return text;
}

LevelParseResult LoadLevelFile(const std::string& path, std::string_view displayName) {
    // Messages use the display name when one is given, while the file is still opened by its path.
    const std::string name = displayName.empty() ? path : std::string(displayName);
    std::string problem;
    const std::optional<std::string> text = ReadLevelText(path, &problem);
    if (!text)
        return {std::nullopt, LevelFormatError{name, 0, 0, problem}};
    return ParseLevel(*text, name);
}
