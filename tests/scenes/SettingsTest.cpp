// The settings switches are kept with the player's record and silence the game at once.
#include "scenes/GameRunFixture.h"

#include "game/GameManager.h"

namespace {

TEST_F(GameRun, SoundAndVibrationSwitchedOffStaySilent) {
    Start({"one_merge.level"});
    // Each tap locks the interface for a moment, so the taps are spaced as a finger would space them.
    Play("frames 2\nwait 1\nbutton Settings\nwait 1\nbutton Sound\nwait 0.5\nbutton Vibration\nwait "
         "0.2\nbutton Close\nwait 1");
    const GameManager& game = GameManager::instance();
    EXPECT_FALSE(game.Progress.sfxOn);
    EXPECT_FALSE(game.Progress.hapticOn);
    const size_t soundsBefore = Events("sound").size();
    Play("tap\nframes 2\nswipe right\nidle");
    EXPECT_EQ(game.GameState(), GameState::GameOverWin);
    EXPECT_EQ(Events("sound").size(), soundsBefore);
    EXPECT_TRUE(Events("haptic").empty());
}

} // namespace
