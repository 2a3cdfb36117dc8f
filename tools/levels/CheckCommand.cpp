// `check`: reads level files and levels configurations and reports every problem that would ship.
#include "LevelTool.h"

#include "level/LevelCheck.h"
#include "level/LevelRating.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>
#include <memory>

namespace {

// Turns each path given to the command into a pass or a fail. A .json path is read as a
// configuration whose entries go one by one through the single-level check, and another path goes
// straight to that check. Both functions report problems as they meet them and return a bool, and
// the results are combined so that one failure does not keep later files from being checked. The
// action handed back to the caller maps the total to the tool's exit code.
struct CheckOptions {
    std::vector<std::string> Files;
    std::size_t Limit = SolverOptions{}.StateLimit;
    bool Quiet = false;
    int GatesFrom = 0; // 0: no gates
};

// `number` is the level's place in a configuration, from 1; 0 for a file named on its own.
bool CheckLevelFile(const std::string& path, const CheckOptions& options, int number = 0) {
    const std::optional<LevelData> level = LoadOrReport(path);
    if (!level)
        return false;
    std::vector<LevelFormatError> problems = CheckLevel(*level, options.Limit);
    // Gates are judged only on a level the basic check found nothing wrong with. Their messages
    // join the same list, so a missed gate fails the level like any other problem.
    if (options.GatesFrom > 0 && problems.empty()) {
        // With gates from 5, level 4 of a configuration is a lesson and level 5 is not. A file
        // named on its own has number 0, so it is never a lesson.
        const bool lesson = number > 0 && number < options.GatesFrom;
        const int line = level->HeaderLines.Title > 0 ? level->HeaderLines.Title : 1;
        for (std::string& gate : GateProblems(*level, RateLevel(*level, options.Limit), lesson))
            problems.push_back({path, line, 1, std::move(gate)});
    }
    for (const LevelFormatError& problem : problems)
        ReportProblem(problem);
    if (problems.empty() && !options.Quiet) {
        // This solve only supplies the swipe count for the message, so a quiet run skips it.
        const SolveResult solved = SolveLevel(*level, {options.Limit, false});
        std::cout << path << ": ok, won in " << solved.Moves.size()
                  << (solved.Moves.size() == 1 ? " swipe\n" : " swipes\n");
    }
    return problems.empty();
}

// The levels configuration lists level files relative to the assets folder, the parent of the
// folder that holds the configuration.
bool CheckConfiguration(const std::string& path, const CheckOptions& options) {
    const std::optional<std::string> text = ReadLevelText(path);
    if (!text) {
        ReportProblem({path, 0, 0, "cannot read the file"});
        return false;
    }
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next test catches.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        ReportProblem({path, 0, 0, "not a JSON object"});
        return false;
    }
    const auto references = json.find("AllLevelsReferences");
    const auto repeat = json.find("LevelRepeatStartIndex");
    if (references == json.end() || !references->is_array() || references->empty()) {
        ReportProblem({path, 0, 0, "AllLevelsReferences must be a non-empty array of level paths"});
        return false;
    }
    bool ok = true;
    // The type is tested before the value is compared. With three levels, 0 to 2 pass and 3 is
    // refused. A bad index fails the run but does not return, so the listed levels are still
    // checked.
    if (repeat == json.end() || !repeat->is_number_integer() || *repeat < 0 ||
        *repeat >= static_cast<long long>(references->size())) {
        ReportProblem({path, 0, 0,
                       "LevelRepeatStartIndex must be a whole number from 0 to " +
                           std::to_string(references->size() - 1) + ", an index into AllLevelsReferences"});
        ok = false;
    }
    const std::filesystem::path assets = std::filesystem::path(path).parent_path().parent_path();
    for (std::size_t i = 0; i < references->size(); ++i) {
        const nlohmann::json& entry = (*references)[i];
        const std::string where = "AllLevelsReferences[" + std::to_string(i) + "]";
        if (!entry.is_string()) {
            ReportProblem({path, 0, 0, where + " is not a path"});
            ok = false;
            continue;
        }
        const std::filesystem::path level = assets / entry.get<std::string>();
        if (!std::filesystem::is_regular_file(level)) {
            ReportProblem({path, 0, 0, where + ": " + level.string() + " does not exist"});
            ok = false;
            continue;
        }
        // The call stands left of && so that it runs even when an earlier entry has failed. Adding
        // 1 turns the index into the level number the gates count by.
        ok = CheckLevelFile(level.string(), options, static_cast<int>(i) + 1) && ok;
    }
    // If ok is still true, the repeat index was found and is in range, which the message relies on
    // when it dereferences the iterator.
    if (ok && !options.Quiet)
        std::cout << path << ": ok, " << references->size() << " levels, repeating from index " << *repeat
                  << '\n';
    return ok;
}

} // namespace

ToolCommand AddCheckCommand(CLI::App& app) {
    // Parsing fills these options after this function has returned, so they live on the heap, and
    // the returned action's copy of the pointer keeps them alive.
    auto options = std::make_shared<CheckOptions>();
    CLI::App* command = app.add_subcommand(
        "check",
        "Read and validate level files: a closed board, one moving ball, ball values, camera size, no "
        "switch loops, no slide that meets nothing, winnable. A .json file is read as a levels "
        "configuration and every level it lists is checked.");
    command->add_option("files", options->Files, "Level files (.level) or levels configurations (.json)")
        ->required();
    command->add_option("--limit", options->Limit, "Board states the solver may search per level")
        ->check(StateLimitValidator())
        ->capture_default_str();
    command->add_flag("-q,--quiet", options->Quiet, "Print problems only");
    command->add_option(
        "--gates", options->GatesFrom,
        "Hold levels to the difficulty gates (see `rate`): in a configuration, from this level "
        "number on every gate, before it only using what the title names; a level file named "
        "on its own is held to every gate");
    return {command, [options] {
                bool ok = true;
                for (const std::string& file : options->Files) {
                    const bool json = std::filesystem::path(file).extension() == ".json";
                    ok = (json ? CheckConfiguration(file, *options) : CheckLevelFile(file, *options)) && ok;
                }
                return ok ? ToolOk : ToolFailed;
            }};
}
