// The game killed outright (SIGKILL) at random moments while it wins levels and is paused, again and
// again on one data folder: every kill leaves a save that reads as a whole record, holding at least
// the progress of the last save the game had finished, its coins included: the winning slide rolls
// over a coin, which is still flying to the counter when the win is saved, so every save holds as
// many coins as levels won. DOUBLEROLL_KILLS sets how many kills (a few by default; the long run
// takes 200 or more).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/InputScript.h"
#include "app/ScriptPlayer.h"
#include "core/Encryptor.h"
#include "core/PlayerProgress.h"
#include "core/PlayerProgressHelper.h"
#include "engine/run/runner.h"
#include "game/GameManager.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

int KillCount() {
    const char* text = std::getenv("DOUBLEROLL_KILLS");
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : 6;
}

void PlayScript(ScriptPlayer& player, const char* text) {
    std::optional<ScriptError> error;
    player.Play(InputScript::Parse(std::string(text), error));
}

// Tells the watcher that a save has been written whole: the Level and coins it holds, one line a save.
void Tell(int pipe, const PlayerProgress& saved) {
    const std::string line = std::to_string(saved.Level) + " " + std::to_string(saved.coins) + "\n";
    if (::write(pipe, line.data(), line.size()) < 0)
        ::_exit(3);
}

// The game on `data`, winning its one level over and over with a pause after each win, until it is
// killed; telling `pipe` after each save it has finished. Ends by itself after many wins, and dies
// with the test if the test dies first.
[[noreturn]] void PlayUntilKilled(const fs::path& data, int pipe) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    GameOptions options;
    options.levels = {std::string(DOUBLEROLL_TEST_FIXTURES) + "/scenes/coin_on_win.level"};
    options.dataDir = data;
    options.seed = 7;
    engine::Runner runner(MakeWorldSettings(options, ShippedAssets()));
    if (!PrepareGame(runner.world(), options).empty())
        ::_exit(2);
    ScriptPlayer player(runner);
    GameManager& game = GameManager::instance();
    PlayScript(player, "frames 2\nwait 0.6\ntap\nwait 1\n");
    for (int win = 0; win < 1000; ++win) {
        PlayScript(player, "swipe right\nidle\nwait 1\n");
        if (game.GameState() == GameState::GameOverWin)
            Tell(pipe, game.RecordToSave()); // the win's own save
        runner.world().notify_pause(true);
        Tell(pipe, game.RecordToSave());
        PlayScript(player, "frames 1\nresume\nbutton Next\nwait 2\n");
    }
    ::_exit(0);
}

struct SavePoint {
    std::int32_t level = 0;
    std::int32_t coins = 0;
};

// Reads "LEVEL COINS\n" lines from `pipe` until at least `wanted` have come or the writer is gone,
// waiting at most a minute for each; answers the lines read (more than `wanted` when several arrive
// in one read) and sets `last` to the last.
int ReadSavePoints(int pipe, int wanted, SavePoint& last) {
    int read = 0;
    std::string pending;
    while (wanted < 0 || read < wanted) {
        pollfd waiting{pipe, POLLIN, 0};
        if (::poll(&waiting, 1, 60000) <= 0)
            break;
        char buffer[256];
        const ssize_t n = ::read(pipe, buffer, sizeof buffer);
        if (n <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            const std::size_t space = line.find(' ');
            last.level = std::stoi(line.substr(0, space));
            last.coins = std::stoi(line.substr(space + 1));
            pending.erase(0, end + 1);
            ++read;
        }
    }
    return read;
}

TEST(KillLoop, EveryKillLeavesAWholeSaveNoOlderThanTheLastSavePoint) {
    ScratchFolder scratch;
    const fs::path data = scratch.path() / "data";
    const int kills = KillCount();
    std::mt19937 random(20261225);
    SavePoint lastSaved;
    int savePoints = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            PlayUntilKilled(data, pipe[1]);
        }
        ::close(pipe[1]);
        // A few save points in, then a moment anywhere in the next wins and pauses, the writes of
        // the save among them.
        const int wanted = std::uniform_int_distribution<int>(1, 4)(random);
        const int before = ReadSavePoints(pipe[0], wanted, lastSaved);
        ASSERT_GE(before, wanted) << "the game stopped before its save points";
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself before the kill";
        // Saves told of before the kill landed were finished, so they count too.
        savePoints += before + ReadSavePoints(pipe[0], -1, lastSaved);
        ::close(pipe[0]);

        const std::string text = ScratchFolder::read(data / "qxpp");
        const std::optional<PlayerProgress> record = PlayerProgress::FromJson(Encryptor::DecryptBase64(text));
        ASSERT_TRUE(record) << "the save reads as a record: " << text;
        EXPECT_EQ(record->ToJson(), Encryptor::DecryptBase64(text)) << "every field is there";
        EXPECT_GE(record->Level, lastSaved.level) << "progress is never behind the last save";
        EXPECT_GE(record->coins, lastSaved.coins) << "nor are the coins";
        EXPECT_EQ(record->coins, record->Level) << "every win's coin is kept, even one still flying";
        for (const std::string& name : scratch.names("data"))
            EXPECT_NE(name.rfind("qxpp.", 0), 0u) << "nothing was kept aside: " << name;
    }
    // The next start removes what the last kill's write left and reads the same record.
    {
        const engine::World world(TestWorldSettings(scratch));
        const PlayerProgress record = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
        EXPECT_GE(record.Level, lastSaved.level);
        EXPECT_EQ(record.coins, record.Level);
        for (const std::string& name : scratch.names("data"))
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "a temporary file is left: " << name;
    }
    std::cout << "[ kills    ] " << kills << " kills survived after " << savePoints << " save points, level "
              << lastSaved.level << " and " << lastSaved.coins << " coins reached, 0 records lost\n";
}

} // namespace
