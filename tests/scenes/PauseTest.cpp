// The pause card stops time; a swipe made under it moves nothing until the game goes on.
#include "scenes/GameRunFixture.h"

#include <sstream>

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

} // namespace
