// `generate`: a seeded search for a board that chance cannot win (src/level/LevelGenerator.*), printed
// with its measures.
#include "LevelTool.h"

#include "level/LevelCheck.h"
#include "level/LevelGenerator.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>

namespace {

// Binds command-line flags straight to the fields of one shared options object, which parsing
// fills before the returned Run hands it to Generate. Generate checks the width, runs the search,
// then sends the board's text to stdout or a file and its measures to stderr. Keeping the streams
// apart lets stdout be piped into a level file without the measures in it. A board that misses the
// gates is still written, and the exit code then tells of it.
struct GenerateCommandOptions {
    GeneratorOptions Search;
    std::string Out;
};

int Generate(const GenerateCommandOptions& options) {
    const GeneratorOptions& o = options.Search;
    if (!IsKnownCameraSize(static_cast<float>(o.Width))) {
        std::cerr << "--camera must be 7, 8, 9, 10 or 11\n";
        return ToolFailed;
    }
    // Empty means the search has no board to show, so nothing is written. A board that misses the
    // gates does come back, and PassesGates tells it apart further down.
    const std::optional<GeneratedLevel> level = GenerateLevel(o);
    if (!level) {
        std::cerr
            << "no board: --target must be a power of two from 8 to 2048 with --chain merges leaving the "
               "moving ball at 2 or more, --height at most the camera size + 4, and some board must be "
               "winnable within --max-moves\n";
        return ToolFailed;
    }
    if (options.Out.empty()) {
        std::cout << level->Text;
    } else {
        // Binary mode keeps line ends untranslated, so the file gets the same bytes as
        // level->Text.
        std::ofstream out(options.Out, std::ios::binary);
        out << level->Text;
        if (!out) {
            std::cerr << options.Out << ": cannot write the file\n";
            return ToolFailed;
        }
    }
    const LevelRating& r = level->Rating;
    // Without std::fixed the precision counts significant digits: a dead share of 0.12345 prints
    // as 12.3 %.
    std::cerr << std::setprecision(3) << "par " << r.Par << ", " << r.ShortestWins << " shortest wins, "
              << r.States << " states, " << r.DeadShare() * 100 << " % dead, " << r.CriticalSteps
              << " critical steps, random " << r.RandomWinChance * 100 << " %, greedy "
              << r.GreedyWinChance * 100 << " %, difficulty " << r.Difficulty() << "; " << level->Candidates
              << " boards rated; "
              << (level->PassesGates ? "passes the gates\n" : "does NOT pass the gates\n");
    // ToolFailed here comes after the board has been output, so a caller that wants gated boards
    // must look at the exit code, not at whether a file exists.
    return level->PassesGates ? ToolOk : ToolFailed;
}

} // namespace

ToolCommand AddGenerateCommand(CLI::App& app) {
    // Shared because CLI11 keeps references to these fields and writes to them while parsing,
    // after this function has returned. The lambda at the end holds its own copy of the pointer,
    // which keeps them alive for the run.
    auto options = std::make_shared<GenerateCommandOptions>();
    GeneratorOptions& o = options->Search;
    CLI::App* command = app.add_subcommand(
        "generate", "Search for a board chance cannot win: random boards improved by small changes while "
                    "they get harder, until one passes the difficulty gates (see `rate`). The hardest found "
                    "is printed (or written with --out), its measures on stderr; exit status 1 when none "
                    "passed. The same options give the same board on every machine.");
    command->add_option("--seed", o.Seed, "Seed of the search")->required();
    // capture_default_str copies the field's present value into the help text, so the defaults
    // shown come from GeneratorOptions.
    command->add_option("--camera", o.Width, "Camera size, and so the board's width: 7 to 11")
        ->capture_default_str();
    command
        ->add_option("--height", o.Height,
                     "Rows, walls included (0: from the seed, camera + 1 to camera + 4)")
        ->capture_default_str();
    command->add_option("--target", o.Target, "The value to make, a power of two from 8 to 2048")
        ->capture_default_str();
    command->add_option("--chain", o.Merges, "Balls to take in turn on the way to the target")
        ->capture_default_str();
    command->add_option("--decoys", o.Decoys, "Further balls: repeats of a value on the way, or smaller ones")
        ->capture_default_str();
    command->add_option("--walls", o.Walls, "Inner wall cells to start with")->capture_default_str();
    command->add_option("--switches", o.Switches, "Direction switches")->capture_default_str();
    command->add_option("--obstacles", o.Obstacles, "Obstacles")->capture_default_str();
    command->add_option("--coins", o.Coins, "Loose coins")->capture_default_str();
    command->add_option("--chests", o.Chests, "Chests")->capture_default_str();
    command->add_option("--min-moves", o.MinPar, "Fewest swipes the shortest win may take")
        ->capture_default_str();
    command->add_option("--max-moves", o.MaxPar, "Most swipes the shortest win may take")
        ->capture_default_str();
    command->add_option("--tries", o.Candidates, "Boards to rate in all")->capture_default_str();
    command->add_option("--limit", o.StateLimit, "Board states the search may hold per board")
        ->check(StateLimitValidator())
        ->capture_default_str();
    command->add_option("--title", o.Title, "Title of the level");
    command->add_option("--out", options->Out, "Write the level to this file instead of stdout");
    return {command, [options] { return Generate(*options); }};
}
