// Faults from outside the game: a data folder it cannot write, a damaged save, and broken level lists,
// level files and scripts. The game plays on where it can, and stops with one line where it cannot.
#include "scenes/GameRunFixture.h"

#include <functional>

#include "core/Encryptor.h"
#include "core/PlayerProgress.h"
#include "core/PlayerProgressHelper.h"
#include "engine/io/data_folder.h"
#include "engine/run/log.h"
#include "game/GameManager.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kWin = "frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nidle\nwait 1\n";

std::vector<std::string> SaveWarnings(engine::World& world) {
    std::vector<std::string> out;
    for (const auto& line : world.log().captured())
        if (line.level == engine::LogLevel::warning && line.text.find("qxpp") != std::string::npos)
            out.push_back(line.text);
    return out;
}

// The data folder, as each case spoils it before the game starts; returns a reason to skip, or "".
struct DataFolderCase {
    const char* name;
    std::function<std::string(const fs::path& data)> spoil;
    // Whether the save written before the fault must still be there, byte for byte.
    bool previousSave;
    // What the save's one warning says, when the case must have one.
    std::function<std::string(const fs::path& data)> warning;
};

class DataFolderFaults : public GameRun {
protected:
    void TearDown() override {
        GameRun::TearDown();
        // The scratch folder is deleted after this; give it back its rights first.
        std::error_code ec;
        fs::permissions(scratch.path() / "data", fs::perms::owner_all, ec);
    }
};

TEST_F(DataFolderFaults, TheGamePlaysOnAndThePreviousSaveStaysWhole) {
    PlayerProgress previous;
    previous.Level = 4;
    previous.coins = 11;
    const std::string previousBytes = Encryptor::EncryptBase64(previous.ToJson());

    const DataFolderCase cases[] = {
        {"missing", [](const fs::path&) { return std::string(); }, false, nullptr},
        {"a file where the folder should be",
         [](const fs::path& data) {
             ScratchFolder::write(data, "not a folder");
             return std::string();
         },
         false, [](const fs::path& data) { return data.string() + " is a file, not a folder"; }},
        {"read-only",
         [&](const fs::path& data) {
             ScratchFolder::write(data / "qxpp", previousBytes);
             fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
             // Permissions do not stop root: try writing, and skip where it works.
             const fs::path probe = data / "probe";
             if (std::ofstream(probe) << "x") {
                 fs::remove(probe);
                 fs::permissions(data, fs::perms::owner_all);
                 return std::string("the data folder stays writable here (running as root?)");
             }
             return std::string();
         },
         true, nullptr},
    };
    for (const DataFolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        std::error_code ec;
        fs::remove_all(scratch.path() / "data", ec);
        options = GameOptions();
        traceText.str("");
        if (const std::string skip = c.spoil(scratch.path() / "data"); !skip.empty()) {
            std::cerr << "[ skipped case ] " << c.name << ": " << skip << "\n";
            continue;
        }
        Start({"one_merge.level", "two_steps.level"});
        runner->world().log().start_capture();
        Play(kWin);
        EXPECT_EQ(GameManager::instance().Progress.Level, c.previousSave ? previous.Level + 1 : 1);
        EXPECT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
        runner->world().notify_quit();
        if (c.previousSave) {
            EXPECT_EQ(ScratchFolder::read(scratch.path() / "data" / "qxpp"), previousBytes);
        }
        // From the trace, which has every log line since the start, the first save's included.
        std::vector<std::string> warnings;
        for (const nlohmann::json& line : Events("log")) {
            const std::string text = line["text"];
            if (line["level"] == "warning" && text.find("qxpp") != std::string::npos)
                warnings.push_back(text);
        }
        EXPECT_LE(warnings.size(), 1u) << "the player is told once, not at every save";
        if (c.warning) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(c.warning(scratch.path() / "data")), std::string::npos) << warnings[0];
        }
    }
}

// A write that fails at each of its steps, in the middle of a game: the game plays on, the player is
// told, and the save of the last good write is what stays on the disk.
TEST_F(DataFolderFaults, AWriteThatFailsHalfWayLeavesTheLastGoodSave) {
    const engine::WriteStep steps[] = {engine::WriteStep::create_temp, engine::WriteStep::write,
                                       engine::WriteStep::flush, engine::WriteStep::rename};
    for (const engine::WriteStep step : steps) {
        SCOPED_TRACE(engine::write_step_name(step));
        TearDown();
        std::error_code ec;
        fs::remove_all(scratch.path() / "data", ec);
        options = GameOptions();
        traceText.str("");
        Start({"one_merge.level", "two_steps.level"});
        const std::string before = ScratchFolder::read(scratch.path() / "data" / "qxpp");
        ASSERT_FALSE(before.empty());
        runner->world().log().start_capture();
        runner->world().data_folder().set_fault_hook(
            [step](engine::WriteStep at, std::string_view name) { return at == step && name == "qxpp"; });
        Play(kWin);
        EXPECT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
        EXPECT_EQ(GameManager::instance().Progress.Level, 1);
        runner->world().notify_quit();
        EXPECT_EQ(ScratchFolder::read(scratch.path() / "data" / "qxpp"), before);
        const std::set<std::string> names = scratch.names("data");
        for (const std::string& n : names)
            EXPECT_EQ(n.find(".tmp-"), std::string::npos) << "no temporary file is left: " << n;
        // The win and the quit both failed to save; the player heard of it once.
        EXPECT_EQ(SaveWarnings(runner->world()).size(), 1u);
    }
}

// Every way of cutting a real save short and of flipping each of its bytes: nothing crashes, the file
// read is never lost (it is the save still, or kept aside byte for byte), and a record comes back.
TEST(SaveDamage, ACutOrFlippedSaveIsReadOrKeptAside) {
    PlayerProgress saved;
    saved.Level = 3;
    saved.coins = 42;
    saved.tutorialDone = true;
    const std::string good = Encryptor::EncryptBase64(saved.ToJson());

    std::vector<std::pair<std::string, std::string>> damaged; // what was done, the bytes
    for (size_t size = 0; size < good.size(); ++size)
        damaged.emplace_back("cut to " + std::to_string(size) + " bytes", good.substr(0, size));
    for (size_t at = 0; at < good.size(); ++at)
        for (const unsigned char mask : {0x01, 0x20, 0x80}) {
            std::string bytes = good;
            bytes[at] = static_cast<char>(static_cast<unsigned char>(bytes[at]) ^ mask);
            damaged.emplace_back("byte " + std::to_string(at) + " xor " + std::to_string(mask), bytes);
        }
    int keptAside = 0;
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        ScratchFolder own;
        engine::WorldSettings settings;
        settings.data_dir = own.path();
        engine::World world(settings);
        world.log().start_capture();
        ScratchFolder::write(own.path() / "qxpp", bytes);

        const PlayerProgress progress = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
        const std::string now = ScratchFolder::read(own.path() / "qxpp");
        std::set<std::string> others = own.names();
        others.erase("qxpp");
        if (now == bytes) {
            // Read as a record; a copy is kept when its fields are not the record's.
            for (const std::string& name : others)
                EXPECT_EQ(ScratchFolder::read(own.path() / name), bytes) << name;
        } else {
            ++keptAside;
            EXPECT_EQ(progress, PlayerProgress());
            ASSERT_EQ(others.size(), 1u);
            EXPECT_EQ(others.begin()->rfind("qxpp.unreadable-", 0), 0u) << *others.begin();
            EXPECT_EQ(ScratchFolder::read(own.path() / *others.begin()), bytes);
            EXPECT_EQ(now, Encryptor::EncryptBase64(PlayerProgress().ToJson())) << "a fresh save replaces it";
        }
        EXPECT_LE(world.log().captured().size(), 1u) << "one line says what happened, at most";
    }
    EXPECT_GT(keptAside, static_cast<int>(good.size())) << "most damage makes the file unreadable";
}

// A damaged save on a whole game's start: the game plays its first level on a fresh record.
TEST_F(DataFolderFaults, ACutSaveIsKeptAsideAndTheGamePlaysOn) {
    PlayerProgress saved;
    saved.Level = 1;
    const std::string good = Encryptor::EncryptBase64(saved.ToJson());
    ScratchFolder::write(scratch.path() / "data" / "qxpp", good.substr(0, good.size() / 2));
    Start({"one_merge.level", "two_steps.level"});
    Play(kWin);
    EXPECT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
    EXPECT_EQ(GameManager::instance().Progress.Level, 1);
    bool aside = false;
    for (const std::string& name : scratch.names("data"))
        aside = aside || name.rfind("qxpp.unreadable-", 0) == 0;
    EXPECT_TRUE(aside);
}

// A level list or level file the game cannot use stops the start with one line naming the fault.
struct StartCase {
    const char* name;
    // Writes the assets (a copy of the shipped configuration is there already) and the level list.
    std::function<void(const fs::path& assets, GameOptions& options)> spoil;
    const char* message;
};

TEST(StartFaults, ABrokenLevelListOrFileStopsTheStartWithOneLine) {
    const auto level = [](const std::string& board) { return "Format: 1\nCameraSize: 7\n\n" + board; };
    const StartCase cases[] = {
        {"a listed level file is missing",
         [](const fs::path& assets, GameOptions& options) {
             options.levels = {(assets / "levels" / "gone.level").string()};
         },
         "gone.level"},
        {"a list entry leaves the assets folder",
         [](const fs::path& assets, GameOptions&) {
             ScratchFolder::write(
                 assets / "_Configuration" / "LevelsConfiguration.json",
                 R"({"AllLevelsReferences": ["../outside.level"], "LevelRepeatStartIndex": 0})");
         },
         "must be a path inside the assets folder"},
        {"a list entry is an absolute path",
         [](const fs::path& assets, GameOptions&) {
             ScratchFolder::write(assets / "_Configuration" / "LevelsConfiguration.json",
                                  R"({"AllLevelsReferences": [")" + (assets / "x.level").string() +
                                      R"("], "LevelRepeatStartIndex": 0})");
         },
         "must be a path inside the assets folder"},
        {"a board row wider than a board can be",
         [&](const fs::path& assets, GameOptions& options) {
             ScratchFolder::write(assets / "wide.level", level("#A" + std::string(200, '-') + "a#\n"));
             options.levels = {(assets / "wide.level").string()};
         },
         "board row is wider than 100 cells"},
        {"a board taller than a board can be",
         [&](const fs::path& assets, GameOptions& options) {
             std::string board = "#######\n#A---a#\n";
             for (int i = 0; i < 120; ++i)
                 board += "#-----#\n";
             ScratchFolder::write(assets / "tall.level", level(board + "#######\n"));
             options.levels = {(assets / "tall.level").string()};
         },
         "board is taller than 100 rows"},
        {"an over-long line",
         [&](const fs::path& assets, GameOptions& options) {
             ScratchFolder::write(assets / "long.level", level(std::string(2 << 20, '#') + "\n"));
             options.levels = {(assets / "long.level").string()};
         },
         "larger than a level can be"},
        {"a folder named as a level",
         [](const fs::path& assets, GameOptions& options) {
             options.levels = {(assets / "levels").string()};
         },
         "is not a regular file"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const fs::path assets = scratch.path() / "assets";
        CopyShippedConfiguration(assets);
        fs::create_directories(assets / "levels");
        GameOptions options;
        options.dataDir = scratch.path() / "data";
        options.seed = 7;
        c.spoil(assets, options);
        const std::set<std::string> before = scratch.names();
        engine::Runner runner(MakeWorldSettings(options, assets));
        const std::string error = PrepareGame(runner.world(), options);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
        std::set<std::string> after = scratch.names();
        after.erase("data");
        EXPECT_EQ(after, before) << "nothing but the data folder is written";
    }
}

} // namespace
