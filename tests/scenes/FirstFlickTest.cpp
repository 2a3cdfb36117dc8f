// The flick that starts a level from the menu: however quick, it moves the ball once play begins.
#include "scenes/GameRunFixture.h"

#include <string>
#include <vector>

#include "game/GameManager.h"
#include "game/GameState.h"

namespace {

using Steps = std::vector<std::string>;

TEST_F(GameRun, AFlickOfOneFrameFromTheMenuMovesTheBallOncePlayBegins) {
    Start({"one_merge.level"});
    // Down, one frame of movement, up: over before the level is in play.
    Play("frames 2\nwait 0.6\npress 300 900\nmove 800 900\nrelease\nidle");
    EXPECT_EQ(Road({"state", "move"}),
              (Steps{"state Menu>Menu", "state Menu>PreGameplay", "state PreGameplay>Gameplay", "move right",
                     "state Gameplay>GameOverWin"}));
    EXPECT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
}

TEST_F(GameRun, TheSameFlickInPlayMovesTheBallAtOnce) {
    Start({"one_merge.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1\npress 300 900\nmove 800 900\nrelease\nidle");
    EXPECT_EQ(Road({"state", "move"}),
              (Steps{"state Menu>Menu", "state Menu>PreGameplay", "state PreGameplay>Gameplay", "move right",
                     "state Gameplay>GameOverWin"}));
    EXPECT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
}

} // namespace
