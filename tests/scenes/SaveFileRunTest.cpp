// The save file across runs of the whole game: the level count it keeps stays one the next start can
// use, and a record with a level the game has no place for is kept aside for a fresh one.
#include "scenes/GameRunFixture.h"

#include <limits>

#include "core/Encryptor.h"
#include "core/PlayerProgress.h"
#include "game/GameManager.h"

namespace {

class SaveFileRun : public GameRun {
protected:
    void WriteSave(const std::string& json) {
        ScratchFolder::write(scratch.path() / "data" / "qxpp", Encryptor::EncryptBase64(json));
    }
    // Ends this run as closing the game does, and starts the next one on the same data folder.
    void Restart(std::vector<std::string> levelFiles) {
        runner->world().notify_quit();
        TearDown();
        options = GameOptions();
        traceText.str("");
        Start(std::move(levelFiles));
    }
    // Files next to the save, other than the save itself, the preferences, the stars, the analytics and
    // the lock.
    std::set<std::string> FilesAside() const {
        std::set<std::string> names = scratch.names("data");
        names.erase("qxpp");
        names.erase("analytics.jsonl");
        names.erase("prefs.json");
        names.erase(".lock");
        names.erase("stars");
        return names;
    }
};

constexpr const char* kWinAndNext =
    "frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nidle\nwait 1\nbutton Next\nwait 2\n";

TEST_F(SaveFileRun, WinsAtTheHighestLevelStopThereAndTheNextStartPlaysOn) {
    PlayerProgress highest;
    highest.Level = PlayerProgress::MaxLevel;
    // A whole record: one lacking fields would also have a copy kept aside.
    WriteSave(highest.ToJson());
    Start({"one_merge.level"});
    Play(std::string(kWinAndNext) + kWinAndNext);
    const auto finished = Events("report");
    ASSERT_EQ(finished.size(), 4u);
    EXPECT_EQ(finished[1]["kind"], "game_finished");
    EXPECT_EQ(finished[1]["level"], "2147483647");
    EXPECT_EQ(finished[3]["level"], "2147483647") << "the shown number never wraps";
    EXPECT_EQ(GameManager::instance().Progress.Level, PlayerProgress::MaxLevel);

    Restart({"one_merge.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1");
    EXPECT_EQ(GameManager::instance().Progress.Level, PlayerProgress::MaxLevel);
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    EXPECT_TRUE(FilesAside().empty());
}

// An old or edited save may hold a count at the top of its range: starting a level leaves it there.
TEST_F(SaveFileRun, ALevelCountAtItsLimitStaysThereWhenALevelStarts) {
    PlayerProgress record;
    record.globalLevelDoneCount = std::numeric_limits<std::int32_t>::max();
    WriteSave(record.ToJson());
    Start({"one_merge.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    EXPECT_EQ(GameManager::instance().Progress.globalLevelDoneCount,
              std::numeric_limits<std::int32_t>::max());
}

TEST_F(SaveFileRun, ASaveWithANegativeLevelIsKeptAsideAndPlayStartsFresh) {
    WriteSave(R"({"Level":-2147483648,"coins":30})");
    Start({"one_merge.level", "two_steps.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1");
    EXPECT_EQ(GameManager::instance().Progress.Level, 0);
    EXPECT_EQ(GameManager::instance().Progress.coins, 0);
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    const std::set<std::string> aside = FilesAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside.begin()->rfind("qxpp.unreadable-", 0), 0u) << *aside.begin();
    EXPECT_EQ(Events("level_loaded").front()["index"], 0);
}

} // namespace
