// The soak: sessions of the random player, their checks, and what a failure leaves to replay it.
#include "app/Soak.h"

#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/RandomPlayer.h"
#include "app/ScriptPlayer.h"
#include "app/SoakChecks.h"
#include "core/Encryptor.h"
#include "core/LevelsConfiguration.h"
#include "core/PlayerProgress.h"
#include "core/PlayerProgressHelper.h"
#include "engine/io/data_folder.h"
#include "engine/io/temporary_folder.h"
#include "engine/run/log.h"
#include "engine/run/runner.h"
#include "engine/run/world.h"
#include "game/GameManager.h"

namespace {

namespace fs = std::filesystem;

// The most gestures in one session before it quits; each session plays a random number up to it.
constexpr int kMostGestures = 240;

// Spreads the soak's seed over the sessions' worlds, so neighbouring seeds play unlike games.
std::uint64_t SessionSeed(std::uint64_t seed, int session) {
    // The session number moves the seed by an odd constant, and the shifts and odd multiplications
    // after it can each be undone modulo 2^64. Different sessions of one soak therefore never
    // share a world seed. The arithmetic is unsigned, so its overflow simply wraps.
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ull * static_cast<std::uint64_t>(session + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Every file directly in the folder, byte for byte: where a session started, kept to replay it.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty map instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // The key is the bare file name, which Report joins to the folder it writes the copies
        // into.
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

// Answers nothing when there is no save to read. Otherwise it undoes the two steps MoveToLevel
// writes with: JSON, then encryption to Base64.
std::optional<PlayerProgress> SavedRecord(const engine::DataFolder& folder) {
    const std::optional<std::string> text = folder.read_text(PlayerProgressHelper::SaveFileName);
    if (!text)
        return std::nullopt;
    return PlayerProgress::FromJson(Encryptor::DecryptBase64(*text));
}

int LevelCount(const GameOptions& options, const fs::path& assetsDir) {
    // Levels named in the options replace the configured list, so no world is needed to count
    // them.
    if (!options.levels.empty())
        return static_cast<int>(options.levels.size());
    engine::WorldSettings settings;
    settings.assets_dir = assetsDir;
    const engine::World world(settings);
    try {
        return static_cast<int>(LevelsConfiguration::instance().AllLevelsReferences.size());
    } catch (const std::exception&) {
        return 1; // the session's start says what is wrong with the list
    }
}

// What one session leaves behind. The world seed, the starting files and the actions together are
// what Report needs to replay it; an empty `failure` means the session passed.
struct Session {
    int number = 0;
    std::uint64_t worldSeed = 0;
    std::map<std::string, std::string> startFiles;
    std::vector<ScriptAction> actions;
    std::string failure;
    std::uint64_t frames = 0;
    std::uint64_t checks = 0;
    std::optional<std::string> quitRecord; // the record the quit saved
};

// Runs the sessions one after another on a single data folder, each starting from the save the one
// before it left. The one random player serves them all, so a session's gestures depend on those
// before it. That is why a failure is replayed from its recorded actions and not from the soak's
// seed.
class SoakRun {
public:
    SoakRun(const GameOptions& options, const fs::path& assetsDir, std::ostream& out, fs::path dataDir)
        : options_(options),
          assetsDir_(assetsDir),
          out_(out),
          dataDir_(std::move(dataDir)),
          seed_(options.seed ? *options.seed : std::random_device{}()),
          player_(seed_) {}

    SoakFigures Run();

private:
    // Sets the saved Level, as a player might arrive there, before the session's start reads it.
    void MoveToLevel(std::int32_t level);
    // Answers false when the game could not start (the reason is in the session's failure).
    bool Play(Session& session);
    void Perform(engine::Runner& runner, ScriptPlayer& script, SoakChecks& checks,
                 const ScriptAction& action);
    void Report(const Session& session) const;

    // Held by reference, as is `assetsDir_`, so the caller's objects must outlive the run.
    const GameOptions& options_;
    const fs::path& assetsDir_;
    std::ostream& out_;
    fs::path dataDir_;
    // Must stay declared before `player_`: members are initialised in the order of declaration,
    // and the player is built from this seed.
    std::uint64_t seed_;
    RandomPlayer player_;
    // The record, as JSON, that the next session should find at its start. Empty when none is
    // known, and then the start is not checked.
    std::optional<std::string> lastRecord_;
};

void SoakRun::MoveToLevel(std::int32_t level) {
    engine::DataFolder folder(dataDir_);
    // The other fields of an existing save are kept; without one, the level is set on a fresh
    // record.
    PlayerProgress record = SavedRecord(folder).value_or(PlayerProgress());
    record.Level = level;
    // The expected record changes only if the write succeeded. After a failed write the next start
    // is still compared with the earlier record.
    if (folder.write_text(PlayerProgressHelper::SaveFileName, Encryptor::EncryptBase64(record.ToJson())))
        lastRecord_ = record.ToJson();
}

void SoakRun::Perform(engine::Runner& runner, ScriptPlayer& script, SoakChecks& checks,
                      const ScriptAction& action) {
    engine::World& world = runner.world();
    switch (action.kind) {
        case ScriptAction::Kind::pause:
            // As the script's pause, with the save looked at between the pause and its frame.
            world.notify_pause(true);
            checks.CheckSaveMatchesRecord();
            runner.run_frame();
            break;
        case ScriptAction::Kind::quit:
            // Done here and not through the ScriptPlayer, so that the save is compared straight
            // after the quit. No frame is run afterwards.
            world.notify_quit();
            checks.CheckSaveMatchesRecord();
            break;
        default:
            script.Perform(action);
            break;
    }
}

bool SoakRun::Play(Session& session) {
    GameOptions options = options_;
    // Only the folder and the seed differ from the soak's own options; the copy leaves those
    // untouched for the next session.
    options.dataDir = dataDir_;
    options.seed = session.worldSeed;
    engine::Runner runner(MakeWorldSettings(options, assetsDir_));
    engine::World& world = runner.world();
    std::vector<std::string> errors;
    world.log().add_sink([&errors](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::error)
            errors.push_back(line.text);
    });
    if (const std::string error = PrepareGame(world, options); !error.empty()) {
        session.failure = "the game cannot start: " + error;
        return false;
    }
    SoakChecks checks(world);
    if (lastRecord_)
        checks.CheckStartRecord(*lastRecord_);
    ScriptPlayer script(runner);
    // The length is drawn from the player's own source, so it repeats with the soak's seed. It
    // counts gestures, from 1 to 240; one gesture may add several actions.
    const int gestures = player_.Uniform(1, kMostGestures);
    for (int g = 0; g < gestures && !checks.Failure() && errors.empty(); ++g) {
        for (const ScriptAction& action : player_.Next(world.screen())) {
            // Recorded before it is performed, so the action that brings out a failure is itself
            // in the script that Report writes.
            session.actions.push_back(action);
            Perform(runner, script, checks, action);
            // Leaves the rest of the gesture unplayed; the outer loop tests the same two
            // conditions and ends as well.
            if (checks.Failure() || !errors.empty())
                break;
        }
    }
    // A session that has already failed is not quit, so its script ends at the failing action. The
    // quit can still fail its own check, which is why the failure is read only after this block.
    if (!checks.Failure() && errors.empty()) {
        ScriptAction quit;
        quit.kind = ScriptAction::Kind::quit;
        session.actions.push_back(quit);
        Perform(runner, script, checks, quit);
        // Taken while this session's world still exists. Run hands it on as the record the next
        // session must start with.
        session.quitRecord = GameManager::instance().RecordToSave().ToJson();
    }
    // A failed check takes precedence over logged errors, and of several errors only the first is
    // reported.
    if (checks.Failure())
        session.failure = *checks.Failure();
    else if (!errors.empty())
        session.failure = "the game logged an error: " + errors.front();
    session.frames = checks.Frames();
    session.checks = checks.Checks();
    return true;
}

void SoakRun::Report(const Session& session) const {
    const fs::path kept = fs::temp_directory_path() / ("doubleroll-soak-failure-" + std::to_string(seed_) +
                                                       "-" + std::to_string(session.number));
    std::error_code ec;
    // A folder left by an earlier run with the same seed and session number is cleared first, so
    // that its files do not mix with the new ones.
    fs::remove_all(kept, ec);
    fs::create_directories(kept / "data", ec);
    // Written in binary, as Snapshot read them, so the replay starts from the same bytes.
    for (const auto& [name, bytes] : session.startFiles)
        std::ofstream(kept / "data" / name, std::ios::binary) << bytes;
    std::ofstream script(kept / "script");
    // The leading `#` makes this line a comment to the script reader, so the file can be played as
    // it stands.
    script << "# soak seed " << seed_ << ", session " << session.number << ": " << session.failure << "\n";
    for (const ScriptAction& action : session.actions)
        script << ScriptActionText(action) << "\n";
    std::string levels;
    for (const std::string& level : options_.levels)
        levels += " '" + level + "'";
    // The command passes the session's world seed, not the soak's, because it replays this one
    // session. It works on a copy, since playing changes the data folder and the kept one should
    // serve again.
    out_ << "soak: FAILED in session " << session.number << " of seed " << seed_ << ", after "
         << session.actions.size() << " actions: " << session.failure << "\n"
         << "soak: the session's script and the data folder it started from are in " << kept.string() << "\n"
         << "soak: play it again on a copy of that folder:\n"
         << "  cp -r '" << (kept / "data").string() << "' /tmp/replay && doubleroll --headless --seed "
         << session.worldSeed << " --data-dir /tmp/replay --script '" << (kept / "script").string() << "'"
         << (levels.empty() ? "" : " --levels" + levels) << " --trace\n";
}

SoakFigures SoakRun::Run() {
    SoakFigures figures;
    const int levels = LevelCount(options_, assetsDir_);
    lastRecord_ = std::nullopt;
    // A save already in the folder becomes what the first session is checked against. It goes
    // through the record and back to JSON, the same form that quits and level moves store.
    if (const std::optional<PlayerProgress> saved = SavedRecord(engine::DataFolder(dataDir_)))
        lastRecord_ = saved->ToJson();
    std::int32_t nextLevel = 0;
    for (int number = 1; number <= options_.sessions; ++number) {
        // Every third session starts at the next level in turn: with two levels, sessions 3, 6 and
        // 9 start at 0, 1 and 0. The lower bound of 1 keeps the remainder from dividing by zero.
        if (number % 3 == 0)
            MoveToLevel(nextLevel++ % std::max(1, levels));
        Session session;
        session.number = number;
        session.worldSeed = SessionSeed(seed_, number);
        // Taken after any level move and before play, so the copy is exactly what the session
        // starts from.
        session.startFiles = Snapshot(dataDir_);
        session.startFiles.erase("analytics.jsonl"); // only ever appended to; nothing reads it back
        const bool started = Play(session);
        ++figures.sessions;
        figures.frames += session.frames;
        figures.checks += session.checks;
        // The first failure ends the soak, so `failures` is 0 or 1, and the data folder is not
        // played on after it.
        if (!session.failure.empty()) {
            ++figures.failures;
            Report(session);
            break;
        }
        if (!started)
            break;
        // Reached only after a session without a failure, which has quit and so filled in its
        // record.
        lastRecord_ = session.quitRecord;
    }
    out_ << "soak: seed " << seed_ << ": " << figures.sessions << " sessions, " << figures.frames
         << " frames, " << figures.checks << " invariant checks, " << figures.failures << " failures\n";
    return figures;
}

} // namespace

SoakFigures Soak(const GameOptions& options, const fs::path& assetsDir, std::ostream& out) {
    // Declared outside the branch so that the temporary folder lives until the run has returned.
    // It stays empty when the options name a folder.
    std::optional<engine::TemporaryFolder> own;
    fs::path dataDir;
    if (options.dataDir) {
        dataDir = *options.dataDir;
    } else {
        own.emplace("doubleroll-soak");
        dataDir = own->path();
    }
    return SoakRun(options, assetsDir, out, dataDir).Run();
}

// Turns the figures into an exit status: 0 when no session failed, 1 otherwise.
int RunSoak(const GameOptions& options, const fs::path& assetsDir, std::ostream& out) {
    return Soak(options, assetsDir, out).failures == 0 ? 0 : 1;
}
