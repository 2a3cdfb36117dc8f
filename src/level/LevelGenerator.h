// LevelGenerator: searches for boards that chance cannot win. A seeded random board is improved by
// small changes (a ball, wall, switch or obstacle moved, a wall added or taken away, a switch turned),
// each kept when the board's measured difficulty does not fall, until it passes the gates.
#pragma once

#include "level/LevelData.h"
#include "level/LevelRating.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct GeneratorOptions {
    std::uint64_t Seed = 1;
    int Width = 7;   // cells across, walls included: the camera size, 7 to 11
    int Height = 0;  // rows, walls included; 0: from the seed, Width + 1 to Width + 4
    int Target = 64; // the value to make, 8 to 2048
    int Merges = 3; // balls to take in turn on the way to Target (the moving ball starts at Target >> Merges)
    int Decoys = 2; // further balls: another of a value on the way (a merge to decline), or one smaller
    int Walls = 6;  // inner walls the first board starts with
    int Switches = 0;
    int Obstacles = 0;
    int Coins = 0;
    int Chests = 0;
    int MinPar = 6;
    int MaxPar = 14;
    int Candidates = 3000; // boards rated in all
    std::size_t StateLimit = 200'000;
    std::string Title;
    LevelGates Gates;
};

struct GeneratedLevel {
    std::string Text; // the whole level file, Stars included
    LevelData Level;
    LevelRating Rating;
    bool PassesGates = false;
    int Candidates = 0; // boards rated on the way
};

// The best board found: the hardest that passes the gates and every check a shipped level gets, or,
// when none did, the hardest that can be won (PassesGates false). nullopt when the options are
// impossible (a width the camera does not frame, a target that is no ball value) or nothing could be won.
// The same options give the same board everywhere: the search uses whole-number randomness and exact
// arithmetic only.
std::optional<GeneratedLevel> GenerateLevel(const GeneratorOptions& options);

// The same search, a few boards at a time, for a game that makes a board between its frames so that no
// frame waits for the whole search. Advancing by any steps gives GenerateLevel's board.
class LevelSearch {
public:
    explicit LevelSearch(const GeneratorOptions& options);
    ~LevelSearch();
    LevelSearch(LevelSearch&&) noexcept;
    LevelSearch& operator=(LevelSearch&&) noexcept;

    // Rates up to `boards` more candidates; answers whether the search is over.
    bool Advance(int boards);
    bool Done() const;
    // What GenerateLevel answers, once Done; the search lets go of everything it held.
    std::optional<GeneratedLevel> TakeResult();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The options line written into a generated file's first comment, enough to make it again.
std::string GeneratorCommandLine(const GeneratorOptions& options);
