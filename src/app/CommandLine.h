// CommandLine: the doubleroll program's options.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct GameOptions {
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    std::vector<std::string> levels; // play these level files as the whole level list
    int repeatFrom = 0;
    std::optional<uint64_t> seed;
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::optional<std::string> script; // a file, or "-" for standard input
    bool trace = false;
    bool clearData = false;
    std::optional<std::filesystem::path> exportSounds;
    // Desktop window.
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    std::optional<std::filesystem::path> screenshot;
    int frames = 0;
};

struct CommandLineResult {
    bool exitNow = false; // --help, --version or a parse error
    int exitCode = 0;
};

// Fills `options` from the command line. Options that make no sense (or no sense together) are
// refused with one line on standard error and exit code 2.
CommandLineResult ParseCommandLine(int argc, char** argv, GameOptions& options);

// A --seed value: decimal digits only, 0 to 2^64-1; nothing for anything else (a sign, a blank,
// an exponent, a number too large).
std::optional<uint64_t> ParseSeed(std::string_view text);

// The shipped assets: $DOUBLEROLL_ASSETS, else an "assets" folder next to the program or one level
// up, else the source tree's.
std::filesystem::path FindAssetsDir(const char* argv0);
