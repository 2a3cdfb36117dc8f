// What the level tool's commands share: reading a level or saying why not, and colour for terminals.
#include "LevelTool.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <unistd.h>
#include <utility>

CLI::Validator StateLimitValidator() {
    return CLI::Validator(
        [](const std::string& text) {
            const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || text.find_first_not_of('0') == std::string::npos)
                return std::string("must be a whole number of board states, 1 or more");
            return std::string();
        },
        "STATES>=1");
}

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
