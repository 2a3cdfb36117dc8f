// The pause card stops time; a swipe made under it moves nothing until the game goes on.
#include "scenes/GameRunFixture.h"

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

} // namespace
