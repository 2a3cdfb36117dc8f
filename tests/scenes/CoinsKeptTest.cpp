// Coins collected on a board are the player's from their collection: a save or quit while one is
// still flying to the counter holds it, and a board that goes away with one in flight counts it.
// And the lose card belongs to its loss: a restart from the pause card within its delay plays on
// without it.
#include "scenes/GameRunFixture.h"

#include "core/Encryptor.h"
#include "core/PlayerProgress.h"
#include "game/GameManager.h"

namespace {

class CoinsKept : public GameRun {
protected:
    PlayerProgress Saved() const {
        const std::string text = ScratchFolder::read(scratch.path() / "data" / "qxpp");
        return PlayerProgress::FromJson(Encryptor::DecryptBase64(text)).value_or(PlayerProgress());
    }
    // Runs a frame at a time until the game is in `state`, at most `frames` frames.
    bool RunUntil(GameState state, int frames = 600) {
        for (int i = 0; i < frames && GameManager::instance().GameState() != state; ++i)
            runner->run_frame();
        return GameManager::instance().GameState() == state;
    }
    int ShownAfter(std::size_t from, const std::string& panel) const {
        const std::vector<nlohmann::json> events = Events();
        int shown = 0;
        for (std::size_t i = from; i < events.size(); ++i)
            if (events[i]["ev"] == "panel" && events[i]["name"] == panel && events[i]["shown"] == true)
                ++shown;
        return shown;
    }
};

constexpr const char* kToPlay = "frames 2\nwait 0.6\ntap\nwait 1\n";

TEST_F(CoinsKept, ACoinFlyingAtTheWinIsInTheWinsSaveAndInAQuitBeforeItLands) {
    Start({"coin_on_win.level"});
    Play(kToPlay);
    Play("swipe right");
    ASSERT_TRUE(RunUntil(GameState::GameOverWin));
    EXPECT_EQ(GameManager::instance().Progress.coins, 0) << "the coin is still on its way";
    EXPECT_EQ(Saved().Level, 1);
    EXPECT_EQ(Saved().coins, 1) << "the win's save holds the coin in flight";
    Play("frames 10\nquit");
    EXPECT_EQ(Saved().coins, 1) << "so does the quit's";
    EXPECT_TRUE(Events("coin").empty()) << "the counter had not counted it yet";
}

TEST_F(CoinsKept, ABoardRestartedWithACoinInFlightCountsIt) {
    Start({"coin.level"});
    Play(kToPlay);
    Play("swipe right\nframes 20\nbutton Pause\nwait 2\nbutton Restart\nwait 1");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    EXPECT_EQ(GameManager::instance().Progress.coins, 1);
    ASSERT_EQ(Events("coin").size(), 1u);
    EXPECT_EQ(Events("coin")[0]["total"], 1);
    Play("pause");
    EXPECT_EQ(Saved().coins, 1);
}

// Undo takes a coin still flying back to the board uncounted: it is no longer in the saves either.
TEST_F(CoinsKept, ACoinUndoneInFlightIsInNoSave) {
    Start({"coin.level"});
    Play(kToPlay);
    Play("swipe right\nframes 20");
    ASSERT_EQ(GameManager::instance().CoinsOnTheWay(), 1);
    EXPECT_EQ(GameManager::instance().RecordToSave().coins, 1);
    Play("button Undo\nframes 5\npause");
    EXPECT_EQ(GameManager::instance().CoinsOnTheWay(), 0);
    EXPECT_EQ(GameManager::instance().Progress.coins, 0);
    EXPECT_EQ(Saved().coins, 0);
    Play("wait 2\nresume\nwait 2\nquit");
    EXPECT_EQ(Saved().coins, 0);
    EXPECT_TRUE(Events("coin").empty());
}

TEST_F(CoinsKept, ARestartFromThePauseCardWithinTheLoseCardsDelayGetsNoLoseCard) {
    Start({"obstacle.level"});
    Play(kToPlay);
    Play("swipe up");
    ASSERT_TRUE(RunUntil(GameState::GameOverLose));
    Play("button Pause\nwait 2\nbutton Restart");
    const std::size_t restarted = Events().size();
    Play("wait 3");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    EXPECT_EQ(ShownAfter(restarted, "GameoverLose"), 0) << traceText.str();
    // The new try's own loss still gets its card.
    Play("swipe up\nwait 3");
    EXPECT_EQ(ShownAfter(restarted, "GameoverLose"), 1);
}

} // namespace
