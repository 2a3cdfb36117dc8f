// Parsing the command line with CLI11.
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

namespace {

bool parse_size(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    try {
        size_t used = 0;
        w = std::stoi(text.substr(0, x), &used);
        if (used != x)
            return false;
        h = std::stoi(text.substr(x + 1), &used);
        if (used != text.size() - x - 1)
            return false;
    } catch (const std::exception&) {
        return false;
    }
    return w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

} // namespace

CommandLineResult ParseCommandLine(int argc, char** argv, GameOptions& o) {
    CLI::App app{"doubleroll: numbered balls slide and merge on small walled boards.\n"
                 "Swipe to send your ball; meet an equal ball to double it.",
                 "doubleroll"};
    app.set_version_flag("--version", std::string{"doubleroll "} + DOUBLEROLL_VERSION);

    std::string screen;
    std::string window;
    std::string dataDir;
    std::string exportSounds;
    std::string screenshot;
    uint64_t seed = 0;
    app.add_flag("--headless", o.headless, "Run without a window (scripted play, tests, traces)");
    app.add_option("--data-dir", dataDir, "Folder for the save file and preferences")->type_name("DIR");
    app.add_option("--levels", o.levels, "Play these level files as the whole level list")
        ->type_name("FILE...");
    app.add_option("--repeat-from", o.repeatFrom, "Level index play resumes at after the last level")
        ->check(CLI::NonNegativeNumber);
    auto* seedOption = app.add_option("--seed", seed, "Seed of the random source")->type_name("N");
    app.add_option("--screen", screen, "Headless screen size in pixels (default 1080x1920)")
        ->type_name("WxH");
    app.add_option("--script", o.script, "Input script to play (- for standard input)")->type_name("FILE");
    app.add_flag("--trace", o.trace, "Write what happens as JSON lines on standard output");
    app.add_flag("--clear-data", o.clearData, "Delete the save file and preferences, then exit");
    app.add_option("--export-sounds", exportSounds, "Write the game's sounds as WAV files, then exit")
        ->type_name("DIR");
    app.add_option("--window", window, "Window size (default 540x960)")->type_name("WxH");
    app.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    app.add_option("--screenshot", screenshot, "Render, save a PNG of the last frame and exit")
        ->type_name("FILE");
    app.add_option("--frames", o.frames, "Frames to run before --screenshot (default 120)")
        ->check(CLI::NonNegativeNumber);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return {true, app.exit(e)};
    }

    auto bad = [](const std::string& what) {
        std::cerr << "doubleroll: " << what << "\n";
        return CommandLineResult{true, 2};
    };
    if (!screen.empty() && !parse_size(screen, o.screenWidth, o.screenHeight))
        return bad("--screen wants WIDTHxHEIGHT in pixels, e.g. 1080x1920, got '" + screen + "'");
    if (!window.empty() && !parse_size(window, o.windowWidth, o.windowHeight))
        return bad("--window wants WIDTHxHEIGHT in pixels, e.g. 540x960, got '" + window + "'");
    if (!o.levels.empty() && o.repeatFrom >= static_cast<int>(o.levels.size()))
        return bad("--repeat-from must be less than the number of --levels files");
    if (!dataDir.empty())
        o.dataDir = dataDir;
    if (!exportSounds.empty())
        o.exportSounds = exportSounds;
    if (!screenshot.empty())
        o.screenshot = screenshot;
    if (seedOption->count() > 0)
        o.seed = seed;
    return {};
}

std::filesystem::path FindAssetsDir(const char* argv0) {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("DOUBLEROLL_ASSETS"); env && *env)
        return env;
    std::error_code ec;
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    const fs::path base = ec ? fs::path(argv0 ? argv0 : "").parent_path() : exe.parent_path();
    for (const fs::path& candidate : {base / "assets", base.parent_path() / "assets",
                                      base.parent_path() / "share" / "doubleroll" / "assets"})
        if (fs::exists(candidate / "_Configuration", ec))
            return candidate;
    return DOUBLEROLL_SOURCE_ASSETS;
}
