// `solve`: the shortest winning swipes of each level, as lines of an input script.
#include "LevelTool.h"

#include "level/LevelSolver.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

namespace {

// Searches each level for its shortest win and prints one "swipe" line per move, in playing order,
// after a summary that starts with "#". AddSolveCommand ties the command line to SolveOptions, and
// its callback runs SolveFile on each file. Failures print no swipe lines and go to stderr, so
// redirected stdout holds no error text from SolveFile.
struct SolveOptions {
    std::vector<std::string> Files;
    std::size_t Limit = SolverOptions{}.StateLimit;
    bool ScriptOnly = false;
    bool Stats = false;
};

bool SolveFile(const std::string& path, const SolveOptions& options) {
    const std::optional<LevelData> level = LoadOrReport(path);
    if (!level)
        return false;
    // Stats is handed to the solver because the dead-end counts need a search of every reachable
    // state, not one that may stop at a win.
    const SolveResult result = SolveLevel(*level, {options.Limit, options.Stats});
    switch (result.Outcome) {
        case SolveOutcome::Solved:
            break;
        case SolveOutcome::Unsolvable:
            std::cerr << path << ": unsolvable (" << result.StatesSearched << " board states searched)\n";
            return false;
        case SolveOutcome::StateLimitReached:
            std::cerr << path << ": state limit of " << options.Limit
                      << " board states reached without a win\n";
            return false;
        case SolveOutcome::TooManyBalls:
            std::cerr << path << ": too many balls for the solver\n";
            return false;
    }
    // A three-swipe win gives "# path: 3 swipes, ..." followed by three swipe lines. With --script
    // this whole block is skipped, including the --stats line inside it.
    if (!options.ScriptOnly) {
        std::cout << "# " << path << ": " << result.Moves.size()
                  << (result.Moves.size() == 1 ? " swipe, " : " swipes, ") << result.StatesSearched
                  << " board states searched";
        // Left out when both counts are zero, so levels without pickups on the winning path keep a
        // short summary.
        if (result.CoinsCollected > 0 || result.ChestsBurst > 0)
            std::cout << "; on the way " << result.CoinsCollected << " coins and " << result.ChestsBurst
                      << " chests (" << result.ChestsWithCoinsBurst << " with coins)";
        std::cout << '\n';
        if (options.Stats)
            std::cout << "# " << result.DeadStates << " dead states, " << result.LosingMoves
                      << " losing swipes (" << result.LosingFirstMoves << " of them first swipes)\n";
    }
    for (const LevelDirection move : result.Moves)
        std::cout << "swipe " << DirectionWord(move) << '\n';
    return true;
}

} // namespace

ToolCommand AddSolveCommand(CLI::App& app) {
    auto options = std::make_shared<SolveOptions>();
    CLI::App* command = app.add_subcommand(
        "solve", "Print the shortest winning swipes of each level as input-script lines (up = screen-up), "
                 "or say that it is unsolvable or that the search hit its state limit.");
    AddLevelFilesOption(*command, options->Files);
    AddStateLimitOption(*command, options->Limit);
    command->add_flag("--script", options->ScriptOnly, "Print only the swipe lines, nothing else");
    command->add_flag("--stats", options->Stats, "Search every reachable state and count dead ends");
    // Captures the shared pointer by value: the callback runs after parsing, when the local
    // pointer here is long gone.
    return {command, [options] {
                return RunEachFile(options->Files,
                                   [&](const std::string& file) { return SolveFile(file, *options); });
            }};
}
