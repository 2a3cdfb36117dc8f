// CommandLine: the doubleroll program's options.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// In the order that packs them (lint checks the padding).
struct GameOptions {
    std::optional<uint64_t> seed;
    std::vector<std::string> levels;   // play these level files as the whole level list
    std::optional<std::string> script; // a file, or "-" for standard input
    // Headless play by a bot instead of a script: "random", the soak player, over `sessions` runs.
    std::optional<std::string> bot;
    // The day the board of the day is made for, YYYY-MM-DD (checked); the local date when absent.
    std::optional<std::string> date;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> exportSounds;
    std::optional<std::filesystem::path> screenshot; // desktop window
    // Desktop window: each drawn frame's wall and CPU time is written here at exit, and frames are
    // drawn as fast as the machine goes (the benchmarks' measure of the drawn frame).
    std::optional<std::filesystem::path> frameTimes;
    int repeatFrom = 0;
    int screenWidth = 1080;
    int screenHeight = 1920;
    // The headless screen's density: its pixels per reference pixel (160 to the inch).
    float screenDensity = 1.0f;
    int windowWidth = 540; // desktop window
    int windowHeight = 960;
    int frames = 0;
    int sessions = 10;
    bool headless = false;
    bool trace = false;
    bool clearData = false;
    bool fullscreen = false; // desktop window
};

struct CommandLineResult {
    bool exitNow = false; // --help, --version or a parse error
    int exitCode = 0;
};

// Fills `options` from the command line. Options that make no sense (or no sense together), unknown
// options and options missing their value are refused with one line on standard error and exit code 2.
CommandLineResult ParseCommandLine(int argc, char** argv, GameOptions& options);

// A --seed value: decimal digits only, 0 to 2^64-1; nothing for anything else (a sign, a blank,
// an exponent, a number too large).
std::optional<uint64_t> ParseSeed(std::string_view text);

// The shipped assets: $DOUBLEROLL_ASSETS, else an "assets" folder next to the program or one level
// up, else the source tree's.
std::filesystem::path FindAssetsDir(const char* argv0);
