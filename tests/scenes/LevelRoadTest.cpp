// The road of a level, whole game in the headless backend: start-up, a tap that starts the level,
// a win, "Next", a loss and "Retry", exactly as the trace shows them.
#include "scenes/GameRunFixture.h"

#include <algorithm>

#include "board/Ball.h"
#include "board/LevelManager.h"
#include "core/PlayerProgress.h"
#include "core/PlayerProgressHelper.h"
#include "engine/io/data_folder.h"
#include "engine/run/time.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "game/GameManager.h"
#include "gui/GuiMenuPanel.h"

namespace {

using Steps = std::vector<std::string>;

TEST_F(GameRun, StartUpShowsTheMenuOfLevelOneWithItsHint) {
    Start({"one_merge.level"});
    Play("frames 2");
    EXPECT_EQ(Road({"state", "panel", "level_loaded"}),
              (Steps{"state Menu>Menu", "panel Menu+", "level_loaded 0"}));
    GuiMenuPanel& menu = GuiMenuPanel::instance();
    ASSERT_TRUE(menu.LevelText);
    EXPECT_EQ(menu.LevelText->text(), "Level 1");
    ASSERT_TRUE(menu.TapToPlayPanel);
    EXPECT_TRUE(menu.TapToPlayPanel->active_self());
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Menu);
}

TEST_F(GameRun, ATapStartsLevelOneThroughPreGameplayToGameplayTwoFrameEndsLater) {
    Start({"one_merge.level"});
    Play("frames 2\npress 540 960");
    const auto started = Events("report");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["kind"], "game_started");
    EXPECT_EQ(started[0]["level"], "1");
    const uint64_t pressFrame = started[0]["frame"];
    Play("release\nframes 2");
    const auto states = Events("state");
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[1]["to"], "PreGameplay");
    EXPECT_EQ(states[1]["frame"].get<uint64_t>(), pressFrame);
    EXPECT_EQ(states[2]["to"], "Gameplay");
    EXPECT_EQ(states[2]["frame"].get<uint64_t>(), pressFrame + 1);
}

TEST_F(GameRun, APressWhileTheBoardIsLoadingStartsTheLevelOnceItArrives) {
    Start({"one_merge.level"});
    // Pressed in the very first frame, while the board's load is still under way, and held.
    Play("press 540 960");
    EXPECT_TRUE(GameManager::instance().IsLevelLoading());
    EXPECT_TRUE(Events("report").empty());
    Play("frames 2");
    EXPECT_EQ(Events("report").size(), 1u);
    Play("release\nframes 2");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
}

TEST_F(GameRun, AWonLevelThenNextShowsTheNextBoardWithoutAVisibleLoad) {
    Start({"one_merge.level", "two_steps.level"});
    // The next level starts loading half a second after this one's board arrives.
    Play("frames 2\nwait 0.5\ntap\nframes 2\nswipe right\nidle");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
    EXPECT_EQ(Road({"move", "slide_end", "merge", "sound", "haptic", "report", "state"}),
              (Steps{"state Menu>Menu", "report game_started 1", "state Menu>PreGameplay",
                     "state PreGameplay>Gameplay", "sound Swipe", "move right", "slide_end merge",
                     "sound Merge", "merge", "haptic success", "state Gameplay>GameOverWin", "sound Win",
                     "report game_finished 1"}));
    EXPECT_EQ(GameManager::instance().Progress.Level, 1);

    Play("wait 1\nbutton Next\nframes 3");
    const auto menuState = Events("state").back();
    EXPECT_EQ(menuState["to"], "Menu");
    const auto loads = Events("level_loaded");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1]["index"], 1);
    // Preloaded: the board is placed one frame after the menu opens, with no load to wait for.
    EXPECT_EQ(loads[1]["frame"].get<uint64_t>(), menuState["frame"].get<uint64_t>() + 1);
    EXPECT_EQ(GuiMenuPanel::instance().LevelText->text(), "Level 2");
    EXPECT_FALSE(GuiMenuPanel::instance().TapToPlayPanel->active_self());
}

TEST_F(GameRun, AMergeThatIsNotTheTargetDoesNotWinButTheNextOneDoes) {
    Start({"two_steps.level"});
    Play("frames 2\ntap\nframes 2\nswipe right\nidle");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    ASSERT_EQ(Events("merge").size(), 1u);
    ASSERT_FALSE(Events("slide_end").empty());
    // Column 4, row 1 of a 7x5 board whose centre cell is the origin.
    EXPECT_EQ(Events("slide_end")[0]["cell"], nlohmann::json::array({1, 1}));
    EXPECT_EQ(Events("slide_end")[0]["value"], 4);
    EXPECT_EQ(Events("merge")[0]["value"], 4);
    Play("swipe down\nidle");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
    EXPECT_EQ(Events("merge").back()["value"], 8);
}

TEST_F(GameRun, ALostLevelShowsTheLosePanelLaterAndRetryPlaysItAgain) {
    Start({"obstacle.level"});
    Play("frames 2\ntap\nframes 2\nswipe up\nidle");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::GameOverLose);
    // The loss is told to the game first (its state and sound), then the failure pulse follows.
    const Steps road = Road({"haptic", "sound", "state"});
    ASSERT_GE(road.size(), 3u);
    EXPECT_EQ(Steps(road.end() - 3, road.end()),
              (Steps{"state Gameplay>GameOverLose", "sound Lose", "haptic failure"}));
    ASSERT_FALSE(Events("slide_end").empty());
    EXPECT_EQ(Events("slide_end").back()["outcome"], "obstacle");
    const auto lose = Events("state").back();
    // The gameplay panel stays until the lose panel opens, 1.5 s later.
    Play("wait 1");
    const Steps panelsSoFar = Road({"panel"});
    EXPECT_EQ(std::count(panelsSoFar.begin(), panelsSoFar.end(), "panel Gameplay-"), 0);
    EXPECT_EQ(std::count(panelsSoFar.begin(), panelsSoFar.end(), "panel GameoverLose+"), 0);
    Play("wait 1");
    const auto panels = Events("panel");
    EXPECT_EQ(panels[panels.size() - 2]["name"], "GameoverLose");
    const double opened = panels[panels.size() - 2]["t"];
    EXPECT_NEAR(opened - lose["t"].get<double>(), 1.5, 0.02);

    Play("wait 1\nbutton Retry\nframes 3");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    EXPECT_EQ(GameManager::instance().Progress.Level, 0);
    EXPECT_EQ(Events("level_loaded").size(), 1u); // a restart re-instantiates, it does not load
    Play("swipe right\nidle");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
}

TEST_F(GameRun, TheLevelListRepeatsFromItsStartIndex) {
    Start({"one_merge.level", "one_merge.level", "two_steps.level"}, 1);
    GameManager& game = GameManager::instance();
    const int expected[] = {0, 1, 2, 1, 2, 1};
    for (int level = 0; level < 6; ++level) {
        game.Progress.Level = level;
        EXPECT_EQ(game.CurrentLevelIndex(), expected[level]) << "level " << level;
    }
}

TEST_F(GameRun, QuitWritesTheSaveFileWithTheRaisedLevel) {
    Start({"one_merge.level", "two_steps.level"});
    Play("frames 2\ntap\nframes 2\nswipe right\nidle\nquit");
    engine::DataFolder folder(scratch.path() / "data");
    const PlayerProgress saved = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>(folder);
    EXPECT_EQ(saved.Level, 1);
    EXPECT_GT(saved.appQuitTime, 0.0);
}

} // namespace
