// LevelRating: how hard a board is, measured exactly over every reachable board state: how long and
// how narrow its shortest win is, and how often chance alone wins it.
#pragma once

#include "level/LevelData.h"
#include "level/LevelSolver.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The board's things a win can use, beyond sliding and merging.
struct LevelMechanics {
    bool Switch = false;   // a slide turns at a direction switch
    bool Chest = false;    // a chest or chest spawner is burst
    bool Coin = false;     // a coin is collected, loose or from a chest with coins
    bool Obstacle = false; // an obstacle is avoided: some other swipe on the way would burst the ball

    bool operator==(const LevelMechanics&) const = default;
};

// The random and greedy players swipe this many times at most beyond the shortest win, and in all.
inline constexpr int RandomPlaySlack = 5;
inline constexpr int GreedyPlaySwipes = 50;

struct LevelRating {
    SolveOutcome Outcome = SolveOutcome::Unsolvable;
    int Par = 0;                       // swipes of the shortest win
    double ShortestWins = 0;           // distinct swipe sequences of Par swipes that win
    std::size_t States = 0;            // reachable board states
    std::size_t DeadStates = 0;        // of them, those from which no win remains
    int CriticalSteps = 0;             // steps of the shortest win where some other swipe leaves no win
    int DeclinedMerges = 0;            // steps of the shortest win that pass up a merge another swipe offers
    double RandomWinChance = 0;        // uniform among the moving swipes, within Par + RandomPlaySlack
    double GreedyWinChance = 0;        // merges first, else no burst, within GreedyPlaySwipes
    std::vector<LevelDirection> Moves; // the shortest win, the solver's own
    LevelMechanics Used;               // what the shortest win uses
    LevelMechanics OnBoard;            // what the board holds
    bool Loops = false;                // some reachable swipe circles between switches forever
    bool OpenSlides = false;           // some reachable cast meets nothing within reach

    double DeadShare() const {
        return States == 0 ? 0 : static_cast<double>(DeadStates) / static_cast<double>(States);
    }
    // The difficulty the pack is ordered by: how many halvings of luck a player swiping at random
    // needs to win, −log2 of RandomWinChance (capped at 40 for boards chance never wins).
    double Difficulty() const;
};

// Rates a level. Every reachable state is visited (up to `stateLimit`, else Outcome says so and the
// chances are left at 0). The chances are exact: they follow every branch, weighted, over the graph.
LevelRating RateLevel(const LevelData& level, std::size_t stateLimit = SolverOptions{}.StateLimit);

// The mechanics a title names ("switch", "turn", "sign" … for switches; see docs/LEVELS.md).
LevelMechanics MechanicsNamedBy(std::string_view title);

// The thresholds a shipped level from the hard part on must meet.
struct LevelGates {
    double MostRandomWinChance = 0.01;
    double MostGreedyWinChance = 0.05;
    double MostShortestWins = 2;
    int FewestCriticalSteps = 3;
};

// Why a rated level fails its gates, one sentence each; empty when it passes. A lesson is held only to
// using what its title names; every other level to all the gates.
std::vector<std::string> GateProblems(const LevelData& level, const LevelRating& rating, bool lesson,
                                      const LevelGates& gates = {});
