// `generate`: random boards kept only when the solver finds them winnable within a wanted number of swipes.
#include "LevelTool.h"

#include "engine/run/random.h"
#include "level/LevelCheck.h"
#include "level/LevelSolver.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

struct GenerateOptions {
    std::uint64_t Seed = 1;
    int CameraSize = 7;
    int MinHeight = 0; // 0: chosen from the camera size
    int MaxHeight = 0;
    int MinMoves = 4;
    int MaxMoves = 8;
    int Chain = 3;  // balls the moving ball must take, 2, 4, 8 … in turn
    int Decoys = 2; // further balls that only stand in the way
    int Walls = 4;
    int Switches = 0;
    int Obstacles = 0;
    int Coins = 0;
    int Chests = 0;
    int Tries = 2000;
    double MaxDeadShare = 1.0; // most dead states, as a share of the reachable ones
    std::string Title;
    std::string Out;
};

// Boards come from the splitmix64 sequence, the one `generate` has always drawn: a seed in a level's
// first line still makes that board.
engine::Random MakeRandom(std::uint64_t seed) {
    return engine::Random(seed, engine::Random::Sequence::splitmix64);
}

// A whole number from `low` to `high`, both included.
int Between(engine::Random& random, int low, int high) {
    return random.range(low, high + 1);
}

struct Candidate {
    std::string Board;
    SolveResult Result;
    double Score = 0;
};

std::string MakeBoard(const GenerateOptions& options, engine::Random& random) {
    const int width = options.CameraSize;
    const int minHeight = options.MinHeight > 0 ? options.MinHeight : width + 1;
    const int maxHeight = options.MaxHeight > 0 ? options.MaxHeight : width + 4;
    const int height = Between(random, minHeight, std::max(minHeight, maxHeight));
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '#'));
    std::vector<std::pair<int, int>> free;
    for (int r = 1; r < height - 1; ++r)
        for (int c = 1; c < width - 1; ++c) {
            rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = '-';
            free.emplace_back(c, r);
        }
    auto place = [&](char ch) {
        if (free.empty())
            return;
        const size_t at = static_cast<size_t>(Between(random, 0, static_cast<int>(free.size()) - 1));
        rows[static_cast<size_t>(free[at].second)][static_cast<size_t>(free[at].first)] = ch;
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(at));
    };
    place('A');
    for (int i = 0; i < options.Chain; ++i)
        place(static_cast<char>('a' + std::min(i, 10)));
    for (int i = 0; i < options.Decoys; ++i)
        place(static_cast<char>('a' + Between(random, 0, std::max(0, std::min(options.Chain - 1, 10)))));
    for (int i = 0; i < options.Walls; ++i)
        place('#');
    static const char switches[] = {'^', 'v', '<', '>'};
    for (int i = 0; i < options.Switches; ++i)
        place(switches[Between(random, 0, 3)]);
    for (int i = 0; i < options.Obstacles; ++i)
        place('!');
    for (int i = 0; i < options.Coins; ++i)
        place('$');
    for (int i = 0; i < options.Chests; ++i)
        place(Between(random, 0, 2) == 0 ? '%' : '&');
    std::string board;
    for (const std::string& row : rows)
        board += row + "\n";
    return board;
}

std::string Header(const GenerateOptions& options, const std::vector<int>& stars) {
    std::ostringstream out;
    out << ":: made by doubleroll-levels generate --seed " << options.Seed << "\n";
    out << "Format: " << LevelFormatVersion << "\n";
    if (!options.Title.empty())
        out << "Title: " << options.Title << "\n";
    out << "CameraSize: " << options.CameraSize << "\n";
    out << "Stars:";
    for (const int s : stars)
        out << ' ' << s;
    out << "\n\n";
    return out.str();
}

// A board is kept when it checks clean and its shortest win is within the wanted range; among those,
// longer wins and more dead ends make it harder, and harder is better.
std::optional<Candidate> Try(const GenerateOptions& options, engine::Random& random) {
    const std::string board = MakeBoard(options, random);
    const LevelParseResult parsed = ParseLevel(Header(options, {1}) + board, "generated.level");
    if (!parsed)
        return std::nullopt;
    const SolveResult result = SolveLevel(*parsed.Level, {200'000, true});
    if (result.Outcome != SolveOutcome::Solved || !result.Loops.empty() || !result.OpenSlides.empty())
        return std::nullopt;
    const int moves = static_cast<int>(result.Moves.size());
    if (moves < options.MinMoves || moves > options.MaxMoves || result.LosingFirstMoves >= 2)
        return std::nullopt;
    const double dead = static_cast<double>(result.DeadStates) / static_cast<double>(result.StatesSearched);
    if (dead > options.MaxDeadShare)
        return std::nullopt;
    return Candidate{board, result, moves + 3.0 * dead};
}

int Generate(const GenerateOptions& options) {
    if (!IsKnownCameraSize(static_cast<float>(options.CameraSize))) {
        std::cerr << "--camera must be 7, 8, 9, 10 or 11\n";
        return ToolFailed;
    }
    engine::Random random = MakeRandom(options.Seed);
    std::optional<Candidate> best;
    for (int i = 0; i < options.Tries; ++i) {
        std::optional<Candidate> candidate = Try(options, random);
        if (candidate && (!best || candidate->Score > best->Score))
            best = std::move(candidate);
    }
    if (!best) {
        std::cerr << "no board found in " << options.Tries << " tries; allow more swipes or more tries\n";
        return ToolFailed;
    }
    const std::string text =
        Header(options, StarsForShortest(static_cast<int>(best->Result.Moves.size()))) + best->Board;
    if (options.Out.empty()) {
        std::cout << text;
    } else {
        std::ofstream out(options.Out, std::ios::binary);
        out << text;
        if (!out) {
            std::cerr << options.Out << ": cannot write the file\n";
            return ToolFailed;
        }
    }
    std::cerr << "won in " << best->Result.Moves.size() << " swipes; " << best->Result.DeadStates << " of "
              << best->Result.StatesSearched << " states are dead ends\n";
    return ToolOk;
}

} // namespace

ToolCommand AddGenerateCommand(CLI::App& app) {
    auto o = std::make_shared<GenerateOptions>();
    CLI::App* command = app.add_subcommand(
        "generate", "Make a board: random layouts, kept when the solver wins them in the wanted number of "
                    "swipes; the hardest found is printed (or written with --out).");
    command->add_option("--seed", o->Seed, "Seed of the random layouts")->required();
    command->add_option("--camera", o->CameraSize, "Camera size, and so the board's width: 7 to 11")
        ->capture_default_str();
    command->add_option("--min-height", o->MinHeight, "Fewest rows, walls included");
    command->add_option("--max-height", o->MaxHeight, "Most rows, walls included");
    command->add_option("--min-moves", o->MinMoves, "Fewest swipes the win may take")->capture_default_str();
    command->add_option("--max-moves", o->MaxMoves, "Most swipes the win may take")->capture_default_str();
    command->add_option("--chain", o->Chain, "Balls to take in turn (2, 4, 8 …)")->capture_default_str();
    command->add_option("--decoys", o->Decoys, "Further balls in the way")->capture_default_str();
    command->add_option("--walls", o->Walls, "Inner wall cells")->capture_default_str();
    command->add_option("--switches", o->Switches, "Direction switches")->capture_default_str();
    command->add_option("--obstacles", o->Obstacles, "Obstacles")->capture_default_str();
    command->add_option("--coins", o->Coins, "Loose coins")->capture_default_str();
    command->add_option("--chests", o->Chests, "Chests")->capture_default_str();
    command->add_option("--tries", o->Tries, "Layouts to try")->capture_default_str();
    command
        ->add_option("--max-dead-share", o->MaxDeadShare,
                     "Skip layouts where more than this share of the reachable states cannot win any more")
        ->capture_default_str();
    command->add_option("--title", o->Title, "Title of the level");
    command->add_option("--out", o->Out, "Write the level to this file instead of stdout");
    return {command, [o] {
                // An inverted range would be read as its lower end alone: say so instead.
                if (o->MinHeight > 0 && o->MaxHeight > 0 && o->MinHeight > o->MaxHeight) {
                    std::cerr << "generate: --min-height " << o->MinHeight << " is above --max-height "
                              << o->MaxHeight << "\n";
                    return ToolUsage;
                }
                return Generate(*o);
            }};
}
