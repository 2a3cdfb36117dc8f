// `stars`: sets each level's Stars header from its shortest solution, or checks that it matches.
#include "LevelTool.h"

#include "level/LevelCheck.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

namespace {

// Derives a level's star limits from the length of its shortest solution, then either writes them
// into the file or, with --check, compares them with what is there. StarsForFile solves first in
// both modes, so a level without a solution is reported and left untouched.
struct StarsOptions {
    std::vector<std::string> Files;
    std::size_t Limit = SolverOptions{}.StateLimit;
    bool Check = false;
};

bool StarsForFile(const std::string& path, const StarsOptions& options) {
    // Reads the raw text along with the parsed level, since the new header is worked into that
    // text.
    const std::optional<LevelFileContents> file = ReadOrReport(path);
    if (!file)
        return false;
    const LevelData& level = file->Level;
    const SolveResult solved = SolveLevel(level, {options.Limit, false});
    if (solved.Outcome != SolveOutcome::Solved) {
        ReportProblem(
            {path, 0, 0, "no stars without a solution: the level is unsolvable or too big to search"});
        return false;
    }
    const int shortest = static_cast<int>(solved.Moves.size());
    // Returns on both paths, so --check never reaches the write below.
    if (options.Check) {
        if (const std::optional<LevelFormatError> wrong = CheckStars(level, shortest)) {
            ReportProblem(*wrong);
            return false;
        }
        return true;
    }
    const std::vector<int> stars = StarsForShortest(shortest);
    // Matching values alone do not skip the write: HeaderLines.Stars must also be nonzero. By the
    // help text, a shortest win of 7 swipes means 7, 9 and 12.
    if (level.MovesForStars == stars && level.HeaderLines.Stars != 0) {
        std::cout << path << ": Stars already " << StarsHeaderValue(stars) << '\n';
        return true;
    }
    if (!WriteFileAtomically(path, WriteStarsHeader(file->Text, stars))) {
        ReportProblem({path, 0, 0, "cannot write the file"});
        return false;
    }
    // Reached after a successful write, so this line means the file has changed.
    std::cout << path << ": Stars " << StarsHeaderValue(stars) << '\n';
    return true;
}

} // namespace

ToolCommand AddStarsCommand(CLI::App& app) {
    auto options = std::make_shared<StarsOptions>();
    CLI::App* command = app.add_subcommand(
        "stars",
        "Set each level's Stars header to the shortest solution, +2 and +5 swipes, rewriting that line "
        "only; with --check, report levels whose Stars do not match instead.");
    AddLevelFilesOption(*command, options->Files);
    AddStateLimitOption(*command, options->Limit);
    command->add_flag("--check", options->Check, "Verify instead of writing");
    return {command, [options] {
                return RunEachFile(options->Files,
                                   [&](const std::string& file) { return StarsForFile(file, *options); });
            }};
}
