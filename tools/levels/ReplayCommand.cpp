// `replay`: plays each level's shortest solution through the real game, headless, and confirms the win.
#include "LevelTool.h"

#include "LevelReplay.h"
#include "app/CommandLine.h"
#include "level/LevelSolver.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <memory>

namespace {

// Solves each level, feeds the winning swipes to a LevelReplayer and reports whether the game
// reached the win too. AddReplayCommand registers the options; its callback creates one replayer
// and passes it to ReplayFile for each file. A level without a solution fails before the replayer
// is used. Wins go to stdout, while the failures and game notes printed here go to stderr.
struct ReplayOptions {
    std::vector<std::string> Files;
    // Taken from a default SolverOptions, so the tool's default follows the solver's.
    std::size_t Limit = SolverOptions{}.StateLimit;
    std::string AssetsDir;
};

bool ReplayFile(const std::string& path, const ReplayOptions& options, LevelReplayer& replayer) {
    const std::optional<LevelData> level = LoadOrReport(path);
    if (!level)
        return false;
    // The false turns off the extra counting that `solve --stats` asks for; a replay needs just
    // the moves.
    const SolveResult solved = SolveLevel(*level, {options.Limit, false});
    // Each outcome but Solved returns from inside the switch, so the code below can rely on having
    // a winning list of moves.
    switch (solved.Outcome) {
        case SolveOutcome::Solved:
            break;
        case SolveOutcome::Unsolvable:
            std::cerr << path << ": nothing to replay: unsolvable (" << solved.StatesSearched
                      << " board states searched)\n";
            return false;
        case SolveOutcome::StateLimitReached:
            std::cerr << path << ": nothing to replay: state limit of " << options.Limit
                      << " board states reached without a win\n";
            return false;
        case SolveOutcome::TooManyBalls:
            std::cerr << path << ": nothing to replay: too many balls for the solver\n";
            return false;
    }

    const ReplayResult replay = replayer.Replay(*level, solved.Moves);
    // Printed before the result is looked at, so notes show up for a won replay as well.
    for (const std::string& note : replay.Notes)
        std::cerr << path << ": game " << note << '\n';
    if (!replay.Won) {
        std::cerr << path << ": " << replay.Problem << '\n';
        return false;
    }
    std::cout << path << ": won in " << replay.Swipes << (replay.Swipes == 1 ? " swipe" : " swipes")
              << " as solved\n";
    return true;
}

} // namespace

ToolCommand AddReplayCommand(CLI::App& app) {
    auto options = std::make_shared<ReplayOptions>();
    CLI::App* command = app.add_subcommand(
        "replay", "Solve each level, play the solution through the real game (headless, swipe by swipe) "
                  "and confirm that it wins after exactly the last swipe, each slide ending where the "
                  "solver's grid says.");
    AddLevelFilesOption(*command, options->Files);
    AddStateLimitOption(*command, options->Limit);
    command->add_option(
        "--assets", options->AssetsDir,
        "The game's assets folder (default: $DOUBLEROLL_ASSETS, else the one the game finds)");
    return {command, [options] {
                const std::filesystem::path assets = options->AssetsDir.empty()
                                                         ? FindAssetsDir(nullptr)
                                                         : std::filesystem::path(options->AssetsDir);
                // Made when the command runs, not when it is registered, so other subcommands
                // never set up a replayer. The inner lambda holds it by reference and must not be
                // kept beyond this call.
                LevelReplayer replayer(assets);
                return RunEachFile(options->Files, [&](const std::string& file) {
                    return ReplayFile(file, *options, replayer);
                });
            }};
}
