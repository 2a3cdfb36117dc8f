// Undo after the ball bursts on an obstacle: the swipe that burst it is taken back, on the lose card
// or before it comes, and play goes on from the board before it as the same try. And undo's coins:
// one put back while flying to the counter stops flying.
#include "scenes/GameRunFixture.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "board/BoardState.h"
#include "board/CrushBall.h"
#include "board/LevelManager.h"
#include "engine/run/input.h"
#include "engine/scene/scene.h"
#include "game/GameManager.h"
#include "game/PlayerTools.h"
#include "presentation/CoinFlight.h"

namespace {

using Steps = std::vector<std::string>;

struct UndoWay {
    const char* name;
    // From the burst's rest to the undo, and one frame or more after it.
    std::function<void(GameRun&, engine::Runner&)> undo;
    // Whether the lose card had come before the undo.
    bool cardCame;
};

void PrintTo(const UndoWay& way, std::ostream* out) {
    *out << way.name;
}

class UndoAfterBurst : public GameRun, public ::testing::WithParamInterface<UndoWay> {
public:
    using GameRun::Play;

protected:
    static BoardAtRest Board() {
        LevelManager* level = GameManager::instance().CurrentLevel();
        EXPECT_NE(level, nullptr);
        const std::optional<BoardAtRest> board = level ? BoardState::Take(*level) : std::nullopt;
        EXPECT_TRUE(board);
        return board.value_or(BoardAtRest{});
    }
};

TEST_P(UndoAfterBurst, TakesBackTheBurstingSwipeAndPlayGoesOnAsTheSameTry) {
    Start({"coin_obstacle.level", "one_merge.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1");
    const BoardAtRest before = Board();
    // Up rolls over the coin, which is counted while the ball lies burst.
    Play("swipe up\nidle\nwait 1");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::GameOverLose);
    ASSERT_EQ(GameManager::instance().Progress.coins, 1);
    ASSERT_EQ(LevelManager::instance()->MovingBall.get(), nullptr) << "the ball burst";

    GetParam().undo(*this, *runner);
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    EXPECT_EQ(Board(), before) << "the board before the bursting swipe, its coin back on it";
    EXPECT_EQ(GameManager::instance().Progress.coins, 0) << "the coin of the undone swipe goes back";
    EXPECT_TRUE(engine::scene().find_all<CrushBall>().empty()) << "the pieces are gone with the burst";
    const auto undos = Events("undo");
    ASSERT_EQ(undos.size(), 1u);
    EXPECT_EQ(undos[0]["swipes"], 1);
    EXPECT_EQ(undos[0]["value"], before.Ball.Value);
    const Steps states = Road({"state"});
    EXPECT_EQ(Steps(states.end() - 2, states.end()),
              (Steps{"state Gameplay>GameOverLose", "state GameOverLose>Gameplay"}));
    // The loss was reported finished; the try going on is reported started again.
    EXPECT_EQ(Road({"report"}),
              (Steps{"report game_started 1", "report game_finished 1", "report game_started 1"}));

    // The card that was on its way never comes over the board; one that came has gone.
    Play("wait 3");
    const Steps cards = Road({"panel"});
    EXPECT_EQ(std::count(cards.begin(), cards.end(), "panel GameoverLose+"), GetParam().cardCame ? 1 : 0);
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Gameplay);

    // Right merges and wins: the undone swipe still counts on the card, and the level is won once.
    Play("swipe right\nidle\nwait 1");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
    const auto won = Events("win_card");
    ASSERT_EQ(won.size(), 1u);
    EXPECT_EQ(won[0]["swipes"], 2);
    EXPECT_EQ(GameManager::instance().Progress.Level, 1);
    const auto finished = Events("report").back();
    EXPECT_EQ(finished["kind"], "game_finished");
    EXPECT_EQ(finished["completed"], true);
}

INSTANTIATE_TEST_SUITE_P(Ways, UndoAfterBurst,
                         ::testing::Values(UndoWay{"the lose cards Undo",
                                                   [](GameRun& run, engine::Runner&) {
                                                       static_cast<UndoAfterBurst&>(run).Play(
                                                           "wait 2\nbutton Undo\nframes 2");
                                                   },
                                                   true},
                                           UndoWay{"the HUDs Undo before the card",
                                                   [](GameRun& run, engine::Runner&) {
                                                       static_cast<UndoAfterBurst&>(run).Play(
                                                           "button Undo\nframes 2");
                                                   },
                                                   false},
                                           UndoWay{"the U key before the card",
                                                   [](GameRun& run, engine::Runner& runner) {
                                                       runner.key(engine::Key::u);
                                                       static_cast<UndoAfterBurst&>(run).Play("frames 2");
                                                   },
                                                   false}),
                         [](const ::testing::TestParamInfo<UndoWay>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Retry and Menu on the lose card still do what they did: the undo list goes with the try.
TEST_F(GameRun, TheLoseCardsRetryStartsAFreshTryWithNothingToUndo) {
    Start({"coin_obstacle.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe up\nidle\nwait 3\nbutton Retry\nwait 1");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    EXPECT_EQ(PlayerTools::instance().UndoCount(), 0u);
    Play("button Undo\nwait 1");
    EXPECT_TRUE(Events("undo").empty());
    EXPECT_EQ(GameManager::instance().Progress.coins, 1)
        << "the lost try's coin is kept, as a restart keeps it";
}

} // namespace

namespace {

// A coin flying to the counter when undo puts it back on the board stops flying there and then: no
// image lands on a counter that does not count it.
TEST_F(GameRun, UndoCallsOffTheFlightOfACoinItPutsBack) {
    Start({"coin.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe right");
    const auto flying = [this] {
        for (const auto& e : Events("effect"))
            if (e["name"] == "coin_flight" && e["shown"] == true)
                return true;
        return false;
    };
    for (int frame = 0; frame < 120 && !flying(); ++frame)
        Play("frames 1");
    ASSERT_TRUE(flying());
    ASSERT_FALSE(engine::scene().find_all<CoinFlight>().empty());
    Play("button Undo\nframes 1");
    ASSERT_EQ(Events("undo").size(), 1u);
    EXPECT_TRUE(engine::scene().find_all<CoinFlight>().empty()) << "the image flies on to the counter";
    const auto ends = Events("effect");
    EXPECT_EQ(ends.back()["name"], "coin_flight");
    EXPECT_EQ(ends.back()["shown"], false) << "the flight ends with the undo";
    Play("wait 1");
    EXPECT_TRUE(Events("coin").empty());
    EXPECT_EQ(GameManager::instance().Progress.coins, 0);
    // The coin is back on the board, to be collected again.
    Play("swipe right\nidle\nwait 1");
    EXPECT_EQ(Events("coin").size(), 1u);
    EXPECT_EQ(GameManager::instance().Progress.coins, 1);
}

} // namespace
