// `rate`: how hard each level is, measured over its whole state graph: the shortest win and how narrow
// it is, dead ends, and how often random and greedy swiping win.
#include "LevelTool.h"

#include "level/LevelRating.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

// Rates levels one at a time and prints each as a line of prose or a Markdown table row. The run
// lambda walks the given files in order: ListedLevelFiles expands a .json path into numbered
// levels, and other paths go to RateFile directly. RateFile loads the level, measures it with
// RateLevel and prints the result. Measures go to stdout and failures to stderr, and a failure
// makes the exit code ToolFailed without stopping the rest.
struct RateOptions {
    std::vector<std::string> Files;
    std::size_t Limit = SolverOptions{}.StateLimit;
    bool Table = false;
};

std::string Percent(double chance) {
    std::ostringstream out;
    // Small chances get four decimals so that they do not look like zero: 0.00004 prints as 0.0040
    // %, where two decimals would give 0.00 %. Exactly 0 keeps two.
    out << std::fixed << std::setprecision(chance != 0 && chance < 0.001 ? 4 : 2) << chance * 100 << " %";
    return out.str();
}

std::string Fixed(double value, int digits) {
    std::ostringstream out;
    // Fixed notation keeps large counts in plain digits: 1234567 with 0 digits prints as 1234567,
    // where the stream's default would give 1.23457e+06.
    out << std::fixed << std::setprecision(digits) << value;
    return out.str();
}

std::string Mechanics(const LevelMechanics& used) {
    std::string text;
    // Joins in call order, with a comma before every word but the first: Switch and Coin give
    // "switch, coin". With none set, the dash below keeps the table cell from being blank.
    auto add = [&](bool on, const char* what) {
        if (on)
            text += (text.empty() ? "" : ", ") + std::string(what);
    };
    add(used.Switch, "switch");
    add(used.Chest, "chest");
    add(used.Coin, "coin");
    add(used.Obstacle, "obstacle avoided");
    return text.empty() ? "-" : text;
}

bool RateFile(const std::string& path, int number, const RateOptions& options) {
    const std::optional<LevelData> level = LoadOrReport(path);
    if (!level)
        return false;
    const LevelRating rating = RateLevel(*level, options.Limit);
    // The last branch of the message takes every outcome not named before it, so a new
    // SolveOutcome value would be reported as a level that cannot be won until it gets a branch.
    if (rating.Outcome != SolveOutcome::Solved) {
        std::cerr << path << ": cannot be rated: "
                  << (rating.Outcome == SolveOutcome::StateLimitReached ? "the state limit was reached"
                      : rating.Outcome == SolveOutcome::TooManyBalls    ? "too many balls for the solver"
                                                                        : "the level cannot be won")
                  << " (" << rating.States << " board states)\n";
        return false;
    }
    const std::string name = std::filesystem::path(path).stem().string();
    if (options.Table) {
        // The eleven cells must keep the order of the heading in AddRateCommand. A level from a
        // configuration shows its number; 0 marks a file named on the command line, so
        // levels/07.level shows 07.
        std::cout << "| " << (number > 0 ? std::to_string(number) : name) << " | " << level->Title << " | "
                  << rating.Par << " | " << Fixed(rating.ShortestWins, 0) << " | " << rating.States << " | "
                  << Percent(rating.DeadShare()) << " | " << rating.CriticalSteps << " | "
                  << Percent(rating.RandomWinChance) << " | " << Percent(rating.GreedyWinChance) << " | "
                  << Mechanics(rating.Used) << " | " << Fixed(rating.Difficulty(), 1) << " |\n";
        return true;
    }
    // The swipe limits are printed from the constants here, but the table heading and the help
    // text spell them out, so a change to either constant has to reach those too.
    std::cout << path << ": par " << rating.Par << ", " << Fixed(rating.ShortestWins, 0) << " shortest "
              << (rating.ShortestWins == 1 ? "win" : "wins") << ", " << rating.States << " states, "
              << Percent(rating.DeadShare()) << " dead, " << rating.CriticalSteps << " critical steps, "
              << rating.DeclinedMerges << " merges declined, random " << Percent(rating.RandomWinChance)
              << " within " << rating.Par + RandomPlaySlack << ", greedy " << Percent(rating.GreedyWinChance)
              << " within " << GreedyPlaySwipes << ", uses: " << Mechanics(rating.Used) << ", difficulty "
              << Fixed(rating.Difficulty(), 1) << '\n';
    return true;
}

} // namespace

ToolCommand AddRateCommand(CLI::App& app) {
    auto options = std::make_shared<RateOptions>();
    CLI::App* command = app.add_subcommand(
        "rate", "Measure each level over its whole state graph: the shortest win (par), how many there are, "
                "the states and the share of them from which no win remains, the critical steps, the "
                "chance that random swiping wins within par + 5 and that greedy play wins within 50, and "
                "what the shortest win uses. A .json file is read as a levels configuration.");
    command->add_option("files", options->Files, "Level files (.level) or levels configurations (.json)")
        ->required();
    command->add_option("--limit", options->Limit, "Board states the search may hold per level")
        ->check(StateLimitValidator())
        ->capture_default_str();
    command->add_flag("--table", options->Table, "Print Markdown table rows, as in docs/LEVELS.md");
    return {command, [options] {
                if (options->Table)
                    std::cout << "| level | title | par | shortest wins | states | dead | critical | random "
                                 "within par+5 | greedy within 50 | uses | difficulty |\n"
                                 "|---|---|---|---|---|---|---|---|---|---|---|\n";
                bool ok = true;
                for (const std::string& file : options->Files) {
                    if (std::filesystem::path(file).extension() != ".json") {
                        ok = RateFile(file, 0, *options) && ok;
                        continue;
                    }
                    const std::optional<std::vector<std::string>> listed = ListedLevelFiles(file);
                    if (!listed) {
                        // ListedLevelFiles has already printed the reason, so the failure is just
                        // remembered and the remaining files are still rated.
                        ok = false;
                        continue;
                    }
                    // Numbering starts again at 1 for each configuration.
                    for (std::size_t i = 0; i < listed->size(); ++i)
                        ok = RateFile((*listed)[i], static_cast<int>(i) + 1, *options) && ok;
                }
                return ok ? ToolOk : ToolFailed;
            }};
}
