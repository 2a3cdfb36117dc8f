// Soak: the random player over many runs of the game on one data folder, every frame checked.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>

struct GameOptions;

struct SoakFigures {
    int sessions = 0;
    std::uint64_t frames = 0;
    std::uint64_t checks = 0;
    int failures = 0;
};

// `doubleroll --headless --bot random --sessions N --seed S`: N sessions, each a start of the game
// on the same data folder (the options', else a temporary one), gestures of the random player
// (RandomPlayer) checked at every frame (SoakChecks) and after every pause, and a quit; the next
// session must start with the record the quit left. Every third session first sets the save's
// Level to the next level of the list, so the sessions go over every level in turn. Prints the
// figures on `out`; the first failure stops the soak and prints its seed, the session's script and
// the data folder it started from (kept in a folder named there), with the command that plays it
// again. Answers the process's exit code: 0, or 1 after a failure or a start that fails.
int RunSoak(const GameOptions& options, const std::filesystem::path& assetsDir, std::ostream& out);

// As RunSoak, for tests: the figures, with failures counted.
SoakFigures Soak(const GameOptions& options, const std::filesystem::path& assetsDir, std::ostream& out);
