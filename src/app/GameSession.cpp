// Starting the game, and the headless run.
#include "app/GameSession.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <random>

#include "app/CommandLine.h"
#include "app/FrontendStart.h"
#include "app/InputScript.h"
#include "app/MainScene.h"
#include "app/ScriptPlayer.h"
#include "board/AssetsConfiguration.h"
#include "board/BoardTemplates.h"
#include "board/LevelTemplate.h"
#include "core/Configuration.h"
#include "core/GameTrace.h"
#include "core/LevelsConfiguration.h"
#include "core/PlayerProgressHelper.h"
#include "engine/io/asset_loader.h"
#include "engine/io/data_folder.h"
#include "engine/physics/physics.h"
#include "engine/run/log.h"
#include "engine/run/runner.h"
#include "engine/run/time.h"
#include "engine/services/analytics.h"
#include "game/DailyBoard.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "level/LevelCheck.h"
#include "level/LevelFormat.h"
#include "presentation/AudioConfiguration.h"

namespace {

std::atomic<bool> g_stop_requested{false};

extern "C" void RequestStop(int) {
    g_stop_requested = true;
}

// A level file named on the command line is where the person typing it sees it: relative to the
// working folder when it is there, else under the assets folder (as the shipped list names them).
std::vector<std::string> ResolveLevelPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    for (const std::string& path : paths) {
        std::error_code ec;
        const std::filesystem::path p(path);
        out.push_back(p.is_relative() && std::filesystem::exists(p, ec)
                          ? std::filesystem::absolute(p, ec).string()
                          : path);
    }
    return out;
}

// Board states explored for a level named on the command line before it is played: far more than
// any hand-made board reaches, and quick to search.
constexpr std::size_t kPlayCheckStates = 200'000;

// A board the game cannot play soundly (switches that send the ball round a loop for ever) is refused
// with the words `doubleroll-levels check` uses; empty when there is none.
std::string PlayProblem(const engine::World& world, const std::string& key) {
    const std::filesystem::path given(key);
    const std::filesystem::path path = given.is_absolute() ? given : world.assets_dir() / given;
    const LevelParseResult parsed = LoadLevelFile(path.string());
    if (!parsed)
        return parsed.Error->ToString();
    const std::vector<LevelFormatError> problems = PlayProblems(*parsed.Level, kPlayCheckStates);
    return problems.empty() ? std::string() : problems.front().ToString();
}

} // namespace

engine::WorldSettings MakeWorldSettings(const GameOptions& options, const std::filesystem::path& assetsDir) {
    engine::WorldSettings settings;
    settings.data_dir = options.dataDir;
    settings.app_name = std::string(AppName);
    settings.assets_dir = assetsDir;
    settings.seed = options.seed ? *options.seed : std::random_device{}();
    settings.screen = {options.screenWidth, options.screenHeight, options.screenDensity};
    return settings;
}

std::string PrepareGame(engine::World& world, const GameOptions& options) {
    // One game writes a data folder at a time. A second one on the same folder plays, but saves
    // nothing, so it cannot overwrite the first one's progress with its own older record; its exit
    // status says so at the end (kExitNotSaved).
    if (const engine::DataFolder::LockResult locked = world.data_folder().lock();
        locked.outcome == engine::DataFolder::LockOutcome::in_use) {
        engine::log_warning("Not saving: " + locked.message +
                            "; this game plays on, but nothing it does is kept (close the other one first)");
    }
    try {
        if (!options.levels.empty()) {
            const std::vector<std::string> paths = ResolveLevelPaths(options.levels);
            // Level files named by hand are read now, so a typo stops the game with its place in
            // the file instead of leaving an empty menu.
            for (const std::string& path : paths) {
                std::string error;
                if (!LoadLevelTemplate(path, error))
                    return error;
                if (std::string problem = PlayProblem(world, path); !problem.empty())
                    return problem;
            }
            LevelsConfiguration::Override(paths, options.repeatFrom);
        }
        Configuration::ValidateAll();
        // The board's and the sound's configurations live with them; load them now too, so a broken
        // file stops the game here with its one line instead of in the middle of a level.
        AssetsConfiguration::instance();
        AudioConfiguration::instance();
    } catch (const ConfigurationError& e) {
        return e.what();
    }
    world.assets().set_template_source(LevelTemplateSource());
    // Broken balls and chests fall to the board's floor: the plane under its balls.
    world.physics().settings().ground_height = BoardPieces::GroundHeight;
    if (options.date)
        if (const std::optional<CalendarDay> day = CalendarDay::Parse(*options.date))
            DailyBoard::Get().UseDay(*day);
    InstallAnalyticsFile(world);
    BuildMainScene(world);
    return {};
}

void InstallAnalyticsFile(engine::World& world) {
    auto file = std::make_unique<engine::JsonLinesAnalytics>(world.data_folder());
    file->pass_on_to(world.take_analytics());
    world.set_analytics(std::move(file));
}

void WorkAhead() {
    // Well inside a frame of the title screen, which draws little else.
    constexpr std::chrono::milliseconds kSpareTime{3};
    DailyBoard::Get().PrepareAhead(kSpareTime);
}

void TraceEnd() {
    GameManager& game = GameManager::instance();
    GameTrace::Emit("end", {{"state", GameStateName(game.GameState())},
                            {"level", game.Progress.Level},
                            {"coins", game.Progress.coins},
                            {"frame", engine::time().frame_count()}});
}

int RunHeadless(const GameOptions& options, const std::filesystem::path& assetsDir) {
    // Standard input is played as it comes, so a script piped in has no size; a file is read whole
    // first, so its bad line stops the run before the first frame.
    const bool streamed = options.script && *options.script == "-";
    std::optional<InputScript> script;
    if (!streamed && !ReadOptionsScript(options, script))
        return kExitScriptUnreadable;

    engine::Runner runner(MakeWorldSettings(options, assetsDir));
    engine::World& world = runner.world();
    const RunMessages messages(world, options, RunMessages::Flush::when_full);
    if (const std::string error = PrepareGame(world, options); !error.empty()) {
        PrintProblem(error);
        return kExitCannotStart;
    }

    // A closed terminal (SIGHUP) is a stop from outside like Ctrl-C and a kill: the save is written.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGHUP, RequestStop);
    ScriptPlayer player(runner);
    player.SetNotes(&std::cerr);
    player.SetStopFlag(&g_stop_requested);
    bool quit = false;
    std::optional<ScriptError> streamError;
    if (streamed) {
        ScriptReader reader(std::cin, false);
        quit = player.Play(reader, streamError);
    } else if (script) {
        quit = player.Play(*script);
    } else {
        ScriptAction idle;
        idle.kind = ScriptAction::Kind::idle;
        player.Perform(idle);
    }
    // The end of a script, like a stop asked for from outside, ends the run the way closing the
    // game does: the save is written.
    if (!quit)
        world.notify_quit();
    TraceEnd();
    std::cout.flush();
    // A bad line met while streaming ends the run there, saved as a quit is, with the same line
    // and exit status as a bad line of a file.
    if (streamError) {
        PrintProblem(streamError->Describe("standard input"));
        return kExitScriptUnreadable;
    }
    return PlayerProgressHelper::SaveIsFailing() ? kExitNotSaved : 0;
}
