// The pause card stops time; a swipe made under it moves nothing until the game goes on. Its Menu
// leaves the board for the title, the level still the one to play.
#include "scenes/GameRunFixture.h"

#include <sstream>

#include "board/LevelManager.h"
#include "engine/run/time.h"
#include "game/GameManager.h"

namespace {

TEST_F(GameRun, ASwipeUnderThePauseCardMovesNothing) {
    Start({"one_merge.level"});
    // Swiped across the top of the screen, away from the card's buttons.
    Play("frames 2\nwait 0.6\ntap\nwait 1\nbutton Pause\nwait 1\n"
         "press 300 1750\nmove 400 1750\nmove 500 1750\nmove 600 1750\nrelease\nframes 10");
    EXPECT_TRUE(Events("move").empty());
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    Play("button Close\nwait 1\nswipe right\nidle");
    EXPECT_EQ(Events("move").size(), 1u);
    EXPECT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
}

TEST_F(GameRun, AnIdleUnderThePauseCardWithAMovingBallEndsAfterItsFramesWithANote) {
    Start({"one_merge.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nbutton Pause");
    ASSERT_EQ(Events("move").size(), 1u);
    ASSERT_TRUE(Events("slide_end").empty()) << "the ball is still on its way under the card";
    std::ostringstream notes;
    player->SetNotes(&notes);
    const uint64_t before = engine::time().frame_count();
    Play("idle");
    // Game time stands still under the card: the frame bound ends the idle, 60 s at the 60 Hz step.
    EXPECT_EQ(engine::time().frame_count() - before, 3600u);
    EXPECT_NE(notes.str().find("script line 1: the game was still busy after 3600 frames"), std::string::npos)
        << notes.str();
    // The game goes on where it was.
    Play("button Close\nwait 1\nidle");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
}

// Menu on the pause card: the title of the same level, nothing of the record lost, and the coins the
// try had counted kept as a restart keeps them; the level then plays from its start again.
TEST_F(GameRun, ThePauseCardsMenuLeavesTheBoardForTheTitleOfTheSameLevel) {
    Start({"coin.level", "one_merge.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nidle\nwait 1");
    ASSERT_EQ(GameManager::instance().Progress.coins, 1);
    const size_t loads = Events("level_loaded").size();
    Play("button Pause\nwait 1\nbutton Menu\nwait 1");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Menu);
    EXPECT_EQ(Road({"state"}).back(), "state Gameplay>Menu");
    EXPECT_EQ(engine::time().time_scale(), 1.0f) << "time runs again on the title";
    const auto loaded = Events("level_loaded");
    ASSERT_EQ(loaded.size(), loads + 1);
    EXPECT_EQ(loaded.back()["index"], 0) << "the level stays the one to play";
    EXPECT_EQ(GameManager::instance().Progress.Level, 0);
    EXPECT_EQ(GameManager::instance().Progress.coins, 1) << "a coin counted in the try is kept";
    EXPECT_TRUE(Events("win_card").empty());

    // The board is the level's start again, its coin back on it.
    Play("tap\nwait 1");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    EXPECT_EQ(LevelManager::instance()->SwipesMade(), 0);
    Play("swipe right\nidle\nwait 1\nswipe left\nidle\nswipe down\nidle\nwait 1");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
    EXPECT_EQ(GameManager::instance().Progress.coins, 2);
    EXPECT_EQ(GameManager::instance().Progress.Level, 1);
}

// A slide the pause caught does not end on the way to the title: a merge that would have won the
// level is never made, and nothing is won or lost, however late in the slide the pause came.
TEST_F(GameRun, ThePauseCardsMenuStopsASlideThePauseCaught) {
    int caught = 0;
    for (int late = 0; late < 40; ++late) {
        TearDown();
        traceText.str("");
        options = GameOptions();
        Start({"one_merge.level", "obstacle.level"});
        Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nframes " + std::to_string(late) +
             "\nbutton Pause");
        if (!Events("slide_end").empty())
            break; // the slide was over before the pause
        ++caught;
        Play("frames 45\nbutton Menu\nwait 2");
        EXPECT_EQ(GameManager::instance().GameState(), GameState::Menu) << late;
        EXPECT_TRUE(Events("slide_end").empty()) << late;
        EXPECT_TRUE(Events("merge").empty()) << late;
        EXPECT_EQ(Road({"state"}).back(), "state Gameplay>Menu") << late;
        EXPECT_EQ(GameManager::instance().Progress.Level, 0) << late;
    }
    EXPECT_GT(caught, 2);
}

} // namespace
