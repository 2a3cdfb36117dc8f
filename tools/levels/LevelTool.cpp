// What the level tool's commands share: reading a level or saying why not, and colour for terminals.
#include "LevelTool.h"

#include <iostream>
#include <unistd.h>
#include <utility>

std::optional<LevelData> LoadOrReport(const std::string& path) {
    LevelParseResult result = LoadLevelFile(path);
    if (!result) {
        ReportProblem(*result.Error);
        return std::nullopt;
    }
    return std::move(*result.Level);
}

void ReportProblem(const LevelFormatError& problem) {
    std::cerr << problem.ToString() << '\n';
}

bool UseColour(ColourMode mode) {
    if (mode == ColourMode::Auto)
        return isatty(STDOUT_FILENO) != 0;
    return mode == ColourMode::Always;
}
