// What the level tool's commands share: reading a level or saying why not, rewriting a file in place, and
// colour for terminals.
#include "LevelTool.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <utility>

// Gives the subcommands shared option definitions, level loading that reports its own failures,
// and helpers for files and terminals. The loaders return an empty optional after ReportProblem
// has printed the reason, so a caller need only pass the failure on, for example as false to
// RunEachFile, which turns the answers into an exit code. WriteFileAtomically prints nothing and
// leaves the report to its caller.
CLI::Validator StateLimitValidator() {
    return CLI::Validator(
        [](const std::string& text) {
            const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            // Looking for a character other than '0' rejects zero however it is written: "000" has
            // none and fails, "007" has the 7 and passes. To CLI11 an empty returned string means
            // accepted.
            if (!digits || text.find_first_not_of('0') == std::string::npos)
                return std::string("must be a whole number of board states, 1 or more");
            return std::string();
        },
        "STATES>=1");
}

void AddLevelFilesOption(CLI::App& command, std::vector<std::string>& files) {
    command.add_option("files", files, "Level files")->required();
}

void AddStateLimitOption(CLI::App& command, std::size_t& limit) {
    command.add_option("--limit", limit, "Board states the solver may search")
        ->check(StateLimitValidator())
        ->capture_default_str();
}

int RunEachFile(const std::vector<std::string>& files, const std::function<bool(const std::string&)>& each) {
    bool ok = true;
    // The call stands before `&& ok`, so short-circuiting cannot skip it: with answers true,
    // false, true the third file still runs and ok stays false.
    for (const std::string& file : files)
        ok = each(file) && ok;
    return ok ? ToolOk : ToolFailed;
}

std::optional<LevelFileContents> ReadOrReport(const std::string& path) {
    std::string problem;
    std::optional<std::string> text = ReadLevelText(path, &problem);
    if (!text) {
        ReportProblem({path, 0, 0, problem});
        return std::nullopt;
    }
    LevelParseResult parsed = ParseLevel(*text, path);
    if (!parsed) {
        ReportProblem(*parsed.Error);
        return std::nullopt;
    }
    return LevelFileContents{std::move(*text), std::move(*parsed.Level)};
}

std::optional<LevelData> LoadOrReport(const std::string& path) {
    LevelParseResult result = LoadLevelFile(path);
    if (!result) {
        ReportProblem(*result.Error);
        return std::nullopt;
    }
    return std::move(*result.Level);
}

std::optional<std::vector<std::string>> ListedLevelFiles(const std::string& configurationPath) {
    const std::optional<std::string> text = ReadLevelText(configurationPath);
    // With exceptions turned off, malformed JSON gives a discarded value, and an unreadable file
    // gives a null one. Neither is an object, so both end in the message below.
    const nlohmann::json json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    const auto references = json.is_object() ? json.find("AllLevelsReferences") : json.end();
    if (!json.is_object() || references == json.end() || !references->is_array()) {
        ReportProblem({configurationPath, 0, 0, "not a levels configuration with AllLevelsReferences"});
        return std::nullopt;
    }
    // The references are relative to the assets folder, the parent of the configuration's folder.
    const std::filesystem::path assets = std::filesystem::path(configurationPath).parent_path().parent_path();
    std::vector<std::string> files;
    for (const nlohmann::json& entry : *references) {
        if (!entry.is_string()) {
            ReportProblem(
                {configurationPath, 0, 0, "AllLevelsReferences holds something that is not a path"});
            return std::nullopt;
        }
        // For a configuration at a/b/c.json the assets folder is a, and the entry d/1.level
        // becomes a/d/1.level.
        files.push_back((assets / entry.get<std::string>()).string());
    }
    return files;
}

void ReportProblem(const LevelFormatError& problem) {
    std::cerr << problem.ToString() << '\n';
}

bool UseColour(ColourMode mode) {
    if (mode == ColourMode::Auto)
        return isatty(STDOUT_FILENO) != 0;
    return mode == ColourMode::Always;
}

bool WriteFileAtomically(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes the buffered text out before the test, so a full disk shows here, while the old
        // file is still untouched. The block then closes the stream before the rename.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}
