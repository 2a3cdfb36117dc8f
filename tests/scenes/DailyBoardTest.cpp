// The board of the day in the whole game: the title screen's Daily plays the day's board, its par on
// the HUD, won by the solver's swipes; its best is kept in the stars file across a start of the game,
// and neither the player's level nor the level list moves.
#include "scenes/GameRunFixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Encryptor.h"
#include "core/LevelStars.h"
#include "core/PlayerProgress.h"
#include "engine/io/data_folder.h"
#include "engine/run/world.h"
#include "game/DailyBoard.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "game/PlayerTools.h"
#include "level/DailyLevel.h"
#include "level/LevelSolver.h"

namespace {

constexpr const char* Day = "2027-01-03";

std::vector<std::filesystem::path> FirstShippedLevels(std::size_t count) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(ShippedAssets() / "levels"))
        if (entry.path().extension() == ".level")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    files.resize(count);
    return files;
}

std::string Swipes(const std::vector<LevelDirection>& moves) {
    std::string script;
    for (const LevelDirection move : moves) {
        switch (move) {
            case LevelDirection::Up:
                script += "swipe up\nidle\n";
                break;
            case LevelDirection::Down:
                script += "swipe down\nidle\n";
                break;
            case LevelDirection::Left:
                script += "swipe left\nidle\n";
                break;
            case LevelDirection::Right:
                script += "swipe right\nidle\n";
                break;
        }
    }
    return script;
}

class DailyRun : public GameRun {
protected:
    // The first shipped levels as the list, a save at `level`, the day fixed as --date fixes it.
    void Launch(std::int32_t level, bool writeSave) {
        TearDown();
        if (writeSave) {
            PlayerProgress record;
            record.Level = level;
            ScratchFolder::write(scratch.path() / "data" / "qxpp", Encryptor::EncryptBase64(record.ToJson()));
        }
        options = GameOptions();
        for (const auto& file : FirstShippedLevels(6))
            options.levels.push_back(file.string());
        options.dataDir = scratch.path() / "data";
        options.seed = 7;
        options.date = Day;
        traceText.str("");
        runner = std::make_unique<engine::Runner>(MakeWorldSettings(options, ShippedAssets()));
        trace = std::make_unique<TraceWriter>(traceText);
        trace->Install(runner->world());
        ASSERT_EQ(PrepareGame(runner->world(), options), "");
        player = std::make_unique<ScriptPlayer>(*runner);
        player->SetNotes(&std::cerr);
    }
    std::string LastText(const std::string& name) const {
        std::string text;
        for (const nlohmann::json& e : Events("text"))
            if (e["name"] == name)
                text = e["text"];
        return text;
    }
};

TEST_F(DailyRun, DailyPlaysTheDaysBoardAndKeepsItsBestAcrossARestartWithoutMovingTheLevel) {
    const std::optional<DailyLevel> daily = MakeDailyLevel(2027, 1, 3);
    ASSERT_TRUE(daily);
    const SolveResult solved = SolveLevel(daily->Level);
    ASSERT_EQ(solved.Moves.size(), static_cast<std::size_t>(daily->Par));
    const std::string par = std::to_string(daily->Par);

    Launch(3, true);
    Play("frames 2\nwait 1");
    EXPECT_EQ(LastText("DailyButton/Caption"), "Daily") << "the day's board not won yet";
    Play("button Daily\nwait 1");
    const std::vector<nlohmann::json> told = Events("daily");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0]["date"], Day);
    EXPECT_EQ(told[0]["seed"], 20270103u);
    EXPECT_EQ(told[0]["par"], daily->Par);
    ASSERT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    EXPECT_TRUE(GameManager::instance().IsPlayingDaily());
    EXPECT_EQ(Events("level_loaded").size(), 1u) << "the day's board is no load of the level list";
    EXPECT_EQ(LastText("LevelPanel/LevelText"), "Daily");
    EXPECT_EQ(LastText("Swipes/Text"), "Swipes 0 \u00b7 \u2605\u2605\u2605 " + par);
    EXPECT_EQ(Events("report").back()["level"], "daily");

    // A restart from the pause card places the same board again, for another try.
    Play(Swipes({solved.Moves.front()}) + "button Pause\nwait 1\nbutton Restart\nwait 1");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    EXPECT_TRUE(GameManager::instance().IsPlayingDaily());
    EXPECT_EQ(LastText("Swipes/Text"), "Swipes 0 \u00b7 \u2605\u2605\u2605 " + par);

    Play(Swipes(solved.Moves) + "wait 1");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
    EXPECT_EQ(Events("win_card").back()["stars"], 3);
    EXPECT_EQ(LastText("Card/Heading"), "DAILY COMPLETE");
    EXPECT_EQ(GameManager::instance().Progress.Level, 3);
    const LevelBest best{3, daily->Par};
    EXPECT_EQ(DailyBoard::Get().Best(), best);
    EXPECT_TRUE(PlayerTools::instance().Stars().Levels.empty()) << "no level of the list was won";

    // Next goes back to the title screen with the player's own level on it.
    Play("wait 2\nbutton Next\nwait 1");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Menu);
    EXPECT_FALSE(GameManager::instance().IsPlayingDaily());
    EXPECT_EQ(Events("level_loaded").back()["index"], 3);
    EXPECT_EQ(GameManager::instance().Progress.Level, 3);
    // The title's Daily now shows the day's best.
    EXPECT_EQ(LastText("DailyButton/Caption"), "Daily \u2605\u2605\u2605");

    runner->world().notify_quit();
    Launch(3, false);
    Play("frames 2");
    EXPECT_EQ(LastText("DailyButton/Caption"), "Daily \u2605\u2605\u2605") << "kept in the stars file";
    EXPECT_EQ(GameManager::instance().Progress.Level, 3);
    EXPECT_EQ(DailyBoard::Get().Best(), best);
    const std::optional<std::string> file = runner->world().data_folder().read_text(LevelStarsFile::FileName);
    ASSERT_TRUE(file);
    EXPECT_NE(file->find(std::string("\"daily\":{\"") + Day + "\":{\"stars\":3,\"swipes\":" + par + "}}"),
              std::string::npos)
        << *file;

    // A worse win of the same day (a swipe undone still counts) keeps the best.
    Play("frames 2\nwait 1\nbutton Daily\nwait 1");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    Play(Swipes({solved.Moves.front()}) + "button Undo\nidle\n" + Swipes(solved.Moves) + "wait 1");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
    EXPECT_EQ(Events("win_card").back()["swipes"], daily->Par + 1);
    EXPECT_EQ(DailyBoard::Get().Best(), best);
    EXPECT_EQ(GameManager::instance().Progress.Level, 3);
}

// A new player may play the day's board first: the first level's hint (whose gesture shows that
// level's swipe) stays away from it, and the first level is still the player's next.
TEST_F(DailyRun, ANewPlayersDailyShowsNoFirstLevelHint) {
    Launch(0, false);
    Play("frames 2\nwait 1\nbutton Daily\nwait 1");
    ASSERT_EQ(Events("daily").size(), 1u);
    ASSERT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    EXPECT_TRUE(Events("tutorial").empty());
    // Back to the title as a card's Menu button takes the game there (back in play only pauses).
    GameManager::instance().GoToMenu();
    Play("wait 1\npress 540 960\nrelease\nwait 1");
    EXPECT_FALSE(GameManager::instance().IsPlayingDaily());
    EXPECT_EQ(Events("level_loaded").back()["index"], 0);
    ASSERT_EQ(Events("tutorial").size(), 1u);
    EXPECT_EQ(Events("tutorial")[0]["shown"], true);
}

// The window and the page make the day's board a little after each frame of the title screen, so the
// press of Daily does not wait for the whole search: the board made so is the day's board, and play
// is not slowed by it (nothing is made outside the title screen).
TEST_F(DailyRun, TheDaysBoardMadeBetweenTitleFramesIsTheOneDailyPlays) {
    const std::optional<DailyLevel> daily = MakeDailyLevel(2027, 1, 3);
    ASSERT_TRUE(daily);
    Launch(0, false);
    Play("frames 2\nwait 1\npress 540 960\nrelease\nwait 1");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    DailyBoard::Get().PrepareAhead(std::chrono::hours(1));
    EXPECT_FALSE(DailyBoard::Get().Made()) << "nothing is made in play";
    GameManager::instance().GoToMenu();
    Play("wait 1");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::Menu);
    // With no time to spare, one candidate board a frame.
    int frames = 0;
    for (; frames < 100000 && !DailyBoard::Get().Made(); ++frames)
        DailyBoard::Get().PrepareAhead(std::chrono::steady_clock::duration::zero());
    EXPECT_GT(frames, 100) << "made in pieces";
    const DailyLevel* made = DailyBoard::Get().Board();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Text, daily->Text);
    Play("button Daily\nwait 1");
    ASSERT_EQ(Events("daily").size(), 1u);
    EXPECT_EQ(Events("daily")[0]["par"], daily->Par);
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
}

// The day is a calendar day in the YYYY-MM-DD form, as --date takes it and the stars file keys it.
TEST(CalendarDay, ParsesDaysOfTheCalendarOnly) {
    EXPECT_EQ(CalendarDay::Parse("2027-01-03"), (CalendarDay{2027, 1, 3}));
    EXPECT_EQ(CalendarDay::Parse("2028-02-29"), (CalendarDay{2028, 2, 29}));
    EXPECT_EQ((CalendarDay{2027, 1, 3}).Name(), "2027-01-03");
    EXPECT_EQ((CalendarDay{12, 11, 9}).Name(), "0012-11-09");
    for (const char* text : {"2027-02-29", "2027-13-01", "2027-00-10", "2027-01-32", "0000-01-01", "2027-1-3",
                             "2027/01/03", " 2027-01-03", "2027-01-03 ", "", "+027-01-03", "20270103"})
        EXPECT_FALSE(CalendarDay::Parse(text)) << text;
    const CalendarDay today = CalendarDay::Today();
    EXPECT_EQ(CalendarDay::Parse(today.Name()), today);
}

} // namespace
