// Parsing the command line with CLI11.
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdlib>
#include <iostream>

#include "game/DailyBoard.h"

namespace {

// Splits at the first 'x' and wants std::stoi to use up each half: "1080x1920" gives 1080 and
// 1920, while "1080x1920px" fails because 4 of the 6 characters after the 'x' are used. w and h
// are written as the halves are read, so a false answer may leave them changed; TakeSizes answers
// a false with a refusal.
bool parse_size(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    // std::stoi throws when a half has no number ("x1920") and when the number does not fit an
    // int. Both exceptions derive from std::exception and become a plain false below.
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
    // stoi takes a sign, so zero and negative sizes are turned away here. 16384 itself still
    // passes.
    return w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

} // namespace

std::optional<uint64_t> ParseSeed(std::string_view text) {
    // Digits only: a sign, a blank, an exponent or a hexadecimal prefix would otherwise wrap or
    // saturate into some other seed than the one typed, and replays would not be what they claim.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    uint64_t value = 0;
    // A number past 64 bits comes back as an error code instead of wrapping: 18446744073709551615
    // is read, 18446744073709551616 is refused.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

namespace {

// What the parse keeps besides GameOptions: the values checked before they are taken (as text), and
// the options whose mere presence matters (an empty path given is not the option left out).
struct RawOptions {
    std::string screen;
    std::string window;
    std::string dataDir;
    std::string exportSounds;
    std::string screenshot;
    std::string frameTimes;
    std::string seed;
    std::string date;
    // These pointers are set by the Add...Options functions and belong to the CLI::App, so they
    // hold only while it lives. The checks call count() on them without a null test, so all three
    // Add functions must have run first.
    CLI::Option* dataDirOption = nullptr;
    CLI::Option* repeatFromOption = nullptr;
    CLI::Option* seedOption = nullptr;
    CLI::Option* dateOption = nullptr;
    CLI::Option* exportOption = nullptr;
    CLI::Option* screenshotOption = nullptr;
    CLI::Option* frameTimesOption = nullptr;
    CLI::Option* sessionsOption = nullptr;
};

// A refusal: the message of the first check that fails, or nothing when all pass.
using Refusal = std::optional<std::string>;

// Options whose value CLI11 can judge alone are bound straight to o; those needing a check of
// their own go to raw as text. CLI11 keeps references to both, so they must outlive the parse.
void AddPlayOptions(CLI::App& app, GameOptions& o, RawOptions& raw) {
    app.add_flag("--headless", o.headless, "Run without a window (scripted play, tests, traces)");
    raw.dataDirOption = app.add_option("--data-dir", raw.dataDir, "Folder for the save file and preferences")
                            ->type_name("DIR");
    // CLI11 prints "FILE ..." for a list option by itself.
    app.add_option("--levels", o.levels, "Play these level files as the whole level list")->type_name("FILE");
    // Only the lower bound can be tested during the parse. The upper one depends on how many
    // --levels files were given, which CheckLevelList knows once the whole line is read.
    raw.repeatFromOption = app.add_option("--repeat-from", o.repeatFrom,
                                          "After the last --levels file, play goes back to file N and on "
                                          "again (0, the default, is the first)")
                               ->type_name("N")
                               ->check(CLI::NonNegativeNumber);
    // Taken as text so that ParseSeed decides what counts as a number, not CLI11's own conversion.
    raw.seedOption =
        app.add_option("--seed", raw.seed,
                       "Seed of the random source, in decimal from 0 to 18446744073709551615 (default: a new "
                       "random seed each run)")
            ->type_name("N");
    raw.dateOption =
        app.add_option("--date", raw.date,
                       "The day whose board the title screen's Daily plays (default: today's local date)")
            ->type_name("YYYY-MM-DD");
    app.add_option("--screen", raw.screen, "Headless screen size in pixels (default 1080x1920)")
        ->type_name("WxH");
    // Both ends of the range are allowed, and a value outside it is a parse error, so the density
    // needs no check in kChecks.
    app.add_option("--density", o.screenDensity,
                   "Headless screen density: its pixels per reference pixel of 160 to the inch (default 1); "
                   "a swipe travels SwipeMinDistance times this")
        ->type_name("D")
        ->check(CLI::Range(0.25f, 16.0f));
    app.add_option("--script", o.script, "Input script to play (- for standard input)")->type_name("FILE");
    app.add_flag("--trace", o.trace, "Write what happens as JSON lines on standard output");
    app.add_flag("--clear-data", o.clearData, "Delete the save file and preferences, then exit");
    raw.exportOption =
        app.add_option("--export-sounds", raw.exportSounds, "Write the game's sounds as WAV files, then exit")
            ->type_name("DIR");
}

// The options for the screenshot and the frame times are kept in raw, since CheckWindowOnly
// refuses them together with --headless by their presence alone.
void AddWindowOptions(CLI::App& app, GameOptions& o, RawOptions& raw) {
    app.add_option("--window", raw.window, "Window size (default 540x960)")->type_name("WxH");
    app.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    raw.screenshotOption =
        app.add_option("--screenshot", raw.screenshot, "Render, save a PNG of the last frame and exit")
            ->type_name("FILE");
    raw.frameTimesOption =
        app.add_option("--frame-times", raw.frameTimes,
                       "Draw frames unpaced and write each one's wall and CPU milliseconds to FILE at exit")
            ->type_name("FILE");
    app.add_option("--frames", o.frames, "Frames to run before --screenshot (default 120)")
        ->check(CLI::NonNegativeNumber);
}

void AddBotOptions(CLI::App& app, GameOptions& o, RawOptions& raw) {
    app.add_option("--bot", o.bot,
                   "Let a bot play, headless: 'random' plays at random and checks the game at every frame")
        ->type_name("NAME");
    // The handle is kept because o.sessions holds 10 whether or not the option was typed; only
    // count() lets CheckBot tell a stray --sessions from the default.
    raw.sessionsOption = app.add_option("--sessions", o.sessions,
                                        "Starts of the game the --bot plays, one after another (default 10)")
                             ->type_name("N")
                             ->check(CLI::PositiveNumber);
}

// Writes the sizes straight into o, so the defaults there stand when a text is empty. The check is
// also the step that takes the value, which is why it gets o to change.
Refusal TakeSizes(const RawOptions& raw, GameOptions& o) {
    if (!raw.screen.empty() && !parse_size(raw.screen, o.screenWidth, o.screenHeight))
        return "--screen wants WIDTHxHEIGHT in pixels, e.g. 1080x1920, got '" + raw.screen + "'";
    if (!raw.window.empty() && !parse_size(raw.window, o.windowWidth, o.windowHeight))
        return "--window wants WIDTHxHEIGHT in pixels, e.g. 540x960, got '" + raw.window + "'";
    return std::nullopt;
}

Refusal CheckLevelList(const RawOptions& raw, GameOptions& o) {
    if (raw.repeatFromOption->count() > 0 && o.levels.empty())
        return "--repeat-from only applies to a list given with --levels";
    // repeatFrom counts from 0: with three files, 0 to 2 pass and 3 is refused. The empty list is
    // skipped, or the default 0 would be refused against a size of 0 on every ordinary start.
    if (!o.levels.empty() && o.repeatFrom >= static_cast<int>(o.levels.size()))
        return "--repeat-from must be less than the number of --levels files";
    return std::nullopt;
}

// An empty path would otherwise read as the option left out, and the game would start instead.
Refusal CheckPaths(const RawOptions& raw, GameOptions& o) {
    // count() says the option was typed and the text says with what; only the two together show an
    // empty path.
    if (raw.dataDirOption->count() > 0 && raw.dataDir.empty())
        return "--data-dir wants a folder, got an empty path";
    if (raw.exportOption->count() > 0 && raw.exportSounds.empty())
        return "--export-sounds wants a folder, got an empty path";
    if (raw.screenshotOption->count() > 0 && raw.screenshot.empty())
        return "--screenshot wants a file, got an empty path";
    // "-" is standard input, not a path. With the error code given, is_directory answers false for
    // a path it cannot look up instead of throwing, so a missing file passes here and is reported
    // when the script is read.
    if (o.script && *o.script != "-") {
        std::error_code ec;
        if (std::filesystem::is_directory(*o.script, ec))
            return "--script wants a file, but '" + *o.script + "' is a folder";
    }
    return std::nullopt;
}

// Relies on o.headless being final, which it is once the parse is over, wherever --headless stood
// on the line.
Refusal CheckWindowOnly(const RawOptions& raw, GameOptions& o) {
    if (raw.screenshotOption->count() > 0 && o.headless)
        return "--screenshot needs the window; it cannot be used with --headless";
    // Tested before the clash with --headless, so an empty path is the problem named when both are
    // wrong.
    if (raw.frameTimesOption->count() > 0 && raw.frameTimes.empty())
        return "--frame-times wants a file, got an empty path";
    if (raw.frameTimesOption->count() > 0 && o.headless)
        return "--frame-times times the window's frames; it cannot be used with --headless";
    return std::nullopt;
}

Refusal CheckBot(const RawOptions& raw, GameOptions& o) {
    // Without a bot the remaining rules do not apply, and all that can be wrong is a --sessions
    // with nothing to act on.
    if (!o.bot)
        return raw.sessionsOption->count() > 0 ? Refusal("--sessions only applies to --bot") : std::nullopt;
    if (*o.bot != "random")
        return "--bot knows one bot, 'random'; got '" + *o.bot + "'";
    // From here on the bot is known to be 'random'. It needs --headless and excludes --script and
    // --trace; the first rule broken is the one told.
    if (!o.headless)
        return "--bot plays without a window; it needs --headless";
    if (o.script)
        return "--bot plays its own input; it cannot be used with --script";
    if (o.trace)
        return "--bot checks the game itself; it cannot be used with --trace";
    return std::nullopt;
}

// Goes by count() and not by the text, so a --seed or --date given as an empty text reaches its
// parser instead of passing for an option left out.
Refusal TakeSeedAndDate(const RawOptions& raw, GameOptions& o) {
    if (raw.seedOption->count() > 0) {
        const std::optional<uint64_t> value = ParseSeed(raw.seed);
        if (!value)
            return "--seed wants a whole number from 0 to 18446744073709551615 in decimal digits, got '" +
                   raw.seed + "'";
        o.seed = *value;
    }
    if (raw.dateOption->count() > 0) {
        // The parsed day is only a test here: o.date keeps the text, and PrepareGame parses it
        // again when it sets the day's board.
        if (!CalendarDay::Parse(raw.date))
            return "--date wants a day of the calendar as YYYY-MM-DD, e.g. 2027-01-03, got '" + raw.date +
                   "'";
        o.date = raw.date;
    }
    return std::nullopt;
}

// The paths, once every check has passed; an option left out stays unset.
void TakePaths(const RawOptions& raw, GameOptions& o) {
    // A text that is not empty is enough to mean "given" here, because CheckPaths and
    // CheckWindowOnly have already refused each of these four options with an empty path.
    if (!raw.dataDir.empty())
        o.dataDir = raw.dataDir;
    if (!raw.exportSounds.empty())
        o.exportSounds = raw.exportSounds;
    if (!raw.screenshot.empty())
        o.screenshot = raw.screenshot;
    if (!raw.frameTimes.empty())
        o.frameTimes = raw.frameTimes;
}

// In this order: when several options are wrong, the first of these checks names the problem.
constexpr Refusal (*kChecks[])(const RawOptions&, GameOptions&) = {
    TakeSizes, CheckLevelList, CheckPaths, CheckWindowOnly, CheckBot, TakeSeedAndDate,
};

} // namespace

// Runs in three steps: CLI11 parses into o and raw, kChecks judges the combination and takes the
// sizes, seed and date, and TakePaths copies the paths. o is filled along the way, so after a
// refusal it may be half set; look at exitNow before using it.
CommandLineResult ParseCommandLine(int argc, char** argv, GameOptions& o) {
    CLI::App app{"doubleroll: numbered balls slide and merge on small walled boards.\n"
                 "Swipe to send your ball; meet an equal ball to double it.",
                 "doubleroll"};
    app.footer("In the window: the mouse or a touch is your finger (press, drag, let go to swipe); the\n"
               "arrow keys and W, A, S, D swipe too; Escape is the back key; F12 saves a screenshot.");
    app.set_version_flag("--version", std::string{"doubleroll "} + DOUBLEROLL_VERSION);
    RawOptions raw;
    AddPlayOptions(app, o, raw);
    AddWindowOptions(app, o, raw);
    AddBotOptions(app, o, raw);

    // The single way out for errors: one line on standard error and exit code 2, for CLI11's
    // complaints and for the checks' refusals alike.
    auto bad = [](const std::string& what) {
        std::cerr << "doubleroll: " << what << "\n";
        return CommandLineResult{true, 2};
    };
    try {
        // CLI11 reports by exception, and --help and --version arrive as exceptions too, so the
        // handler must sort them by exit code.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end the run here too, successfully, with CLI11's own text.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return {true, app.exit(e)};
        return bad(std::string(e.what()) + " (see --help)");
    }
    // Stops at the first refusal, so one run reports one problem even when several options are
    // wrong.
    for (const auto check : kChecks)
        if (const Refusal refusal = check(raw, o))
            return bad(*refusal);
    TakePaths(raw, o);
    return {};
}

std::filesystem::path FindAssetsDir(const char* argv0) {
    namespace fs = std::filesystem;
    // A variable set to an empty text counts as unset. Any other value is returned as it is,
    // without looking for the folder.
    if (const char* env = std::getenv("DOUBLEROLL_ASSETS"); env && *env)
        return env;
    std::error_code ec;
    // canonical follows symbolic links, so a program started through a link looks beside its real
    // file and not beside the link.
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    // When /proc cannot be read, the folder part of argv0 stands in; a null argv0 gives an empty
    // base, which makes the candidates relative to the working folder.
    const fs::path base = ec ? fs::path(argv0 ? argv0 : "").parent_path() : exe.parent_path();
    // For /opt/game/bin/doubleroll this tries /opt/game/bin/assets, /opt/game/assets and
    // /opt/game/share/doubleroll/assets, in that order. A folder counts only if it holds
    // "_Configuration", so an unrelated "assets" folder is passed over.
    for (const fs::path& candidate : {base / "assets", base.parent_path() / "assets",
                                      base.parent_path() / "share" / "doubleroll" / "assets"})
        if (fs::exists(candidate / "_Configuration", ec))
            return candidate;
    // The last resort is a path fixed when the program is built, returned without a test that it
    // exists.
    return DOUBLEROLL_SOURCE_ASSETS;
}
