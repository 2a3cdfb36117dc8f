// The analytics file of a played session: analytics.jsonl in the data folder, one report a line,
// added to what earlier runs left, and a disk that refuses it never stops the game.
#include "scenes/GameRunFixture.h"

#include <filesystem>

#include "engine/io/data_folder.h"
#include "game/GameManager.h"

namespace {

std::string AnalyticsFile(const ScratchFolder& scratch) {
    return ScratchFolder::read(scratch.path() / "data" / "analytics.jsonl");
}

TEST_F(GameRun, APlayedLevelLeavesItsReportsInTheAnalyticsFileAfterThoseOfEarlierRuns) {
    ScratchFolder::write(scratch.path() / "data" / "analytics.jsonl",
                         "{\"kind\":\"game_started\",\"level\":\"9\"}\n");
    Start({"one_merge.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nidle");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
    EXPECT_EQ(AnalyticsFile(scratch),
              "{\"kind\":\"game_started\",\"level\":\"9\"}\n"
              "{\"kind\":\"game_started\",\"level\":\"1\"}\n"
              "{\"kind\":\"game_finished\",\"completed\":true,\"score\":1,\"level\":\"1\"}\n");
    // The trace still hears every report.
    EXPECT_EQ(Road({"report"}),
              (std::vector<std::string>{"report game_started 1", "report game_finished 1"}));
}

TEST_F(GameRun, ADiskThatRefusesTheAnalyticsFileWarnsOnceAndTheGamePlaysOn) {
    // A folder where the file should be: every append fails, as on a read-only or full disk.
    std::filesystem::create_directories(scratch.path() / "data" / "analytics.jsonl");
    Start({"one_merge.level", "one_merge.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nidle\nwait 1\nbutton Next\nwait 2\ntap\nwait 1");
    EXPECT_EQ(Events("report").size(), 3u);
    int warnings = 0;
    for (const auto& line : Events("log"))
        if (line["text"].get<std::string>().find("analytics.jsonl") != std::string::npos) {
            EXPECT_EQ(line["level"], "warning");
            ++warnings;
        }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
}

} // namespace
