// `stars`: sets each level's Stars header from its shortest solution, or checks that it matches.
#include "LevelTool.h"

#include "level/LevelCheck.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

namespace {

struct StarsOptions {
    std::vector<std::string> Files;
    std::size_t Limit = SolverOptions{}.StateLimit;
    bool Check = false;
};

std::string Join(const std::vector<int>& moves) {
    std::string text;
    for (const int m : moves)
        text += (text.empty() ? "" : " ") + std::to_string(m);
    return text;
}

bool StarsForFile(const std::string& path, const StarsOptions& options) {
    std::string problem;
    const std::optional<std::string> text = ReadLevelText(path, &problem);
    if (!text) {
        ReportProblem({path, 0, 0, problem});
        return false;
    }
    const LevelParseResult parsed = ParseLevel(*text, path);
    if (!parsed) {
        ReportProblem(*parsed.Error);
        return false;
    }
    const SolveResult solved = SolveLevel(*parsed.Level, {options.Limit, false});
    if (solved.Outcome != SolveOutcome::Solved) {
        ReportProblem(
            {path, 0, 0, "no stars without a solution: the level is unsolvable or too big to search"});
        return false;
    }
    const int shortest = static_cast<int>(solved.Moves.size());
    if (options.Check) {
        if (const std::optional<LevelFormatError> wrong = CheckStars(*parsed.Level, shortest)) {
            ReportProblem(*wrong);
            return false;
        }
        return true;
    }
    const std::vector<int> stars = StarsForShortest(shortest);
    if (parsed.Level->MovesForStars == stars && parsed.Level->HeaderLines.Stars != 0) {
        std::cout << path << ": Stars already " << Join(stars) << '\n';
        return true;
    }
    if (!WriteFileAtomically(path, WriteStarsHeader(*text, stars))) {
        ReportProblem({path, 0, 0, "cannot write the file"});
        return false;
    }
    std::cout << path << ": Stars " << Join(stars) << '\n';
    return true;
}

} // namespace

ToolCommand AddStarsCommand(CLI::App& app) {
    auto options = std::make_shared<StarsOptions>();
    CLI::App* command = app.add_subcommand(
        "stars",
        "Set each level's Stars header to the shortest solution, +2 and +5 swipes, rewriting that line "
        "only; with --check, report levels whose Stars do not match instead.");
    command->add_option("files", options->Files, "Level files")->required();
    command->add_option("--limit", options->Limit, "Board states the solver may search")
        ->check(StateLimitValidator())
        ->capture_default_str();
    command->add_flag("--check", options->Check, "Verify instead of writing");
    return {command, [options] {
                bool ok = true;
                for (const std::string& file : options->Files)
                    ok = StarsForFile(file, *options) && ok;
                return ok ? ToolOk : ToolFailed;
            }};
}
