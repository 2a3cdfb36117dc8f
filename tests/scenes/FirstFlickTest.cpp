// The flick that starts a level from the menu: however quick, it moves the ball once play begins;
// and so does a tap or a flick on the next level's title while it fades in and its board comes.
#include "scenes/GameRunFixture.h"

#include <algorithm>
#include <string>
#include <tuple>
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

// Won, then Next, then `frames` frames later a tap or a flick on the next level's title: its panel
// still fading in, the win card still fading out over it, and for the first frames its board not
// there yet.
class AfterNext : public GameRun, public ::testing::WithParamInterface<int> {
protected:
    void WinAndNext() {
        Start({"one_merge.level", "one_merge.level"});
        Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nidle\nwait 2\nbutton Next\nframes " +
             std::to_string(GetParam()));
    }
    // The state changes from the second title on.
    Steps SecondLevel() const {
        const Steps road = Road({"state", "level_loaded", "move"});
        const auto at = std::find(road.begin(), road.end(), "level_loaded 1");
        return at == road.end() ? Steps{} : Steps(at, road.end());
    }
};

TEST_P(AfterNext, ATapStartsTheLevelAsSoonAsItCan) {
    WinAndNext();
    Play("tap\nwait 1");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Gameplay);
    EXPECT_EQ(SecondLevel(),
              (Steps{"level_loaded 1", "state Menu>PreGameplay", "state PreGameplay>Gameplay"}));
}

TEST_P(AfterNext, AFlickIsTheLevelsFirstMoveAndItsFirstSwipe) {
    WinAndNext();
    Play("press 300 900\nmove 800 900\nrelease\nidle");
    EXPECT_EQ(SecondLevel(), (Steps{"level_loaded 1", "state Menu>PreGameplay", "state PreGameplay>Gameplay",
                                    "move right", "state Gameplay>GameOverWin"}));
    const std::vector<nlohmann::json> cards = Events("win_card");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[1]["swipes"], 1);
}

// 0: the press comes in the frame the game is still on the card; 1: the board is placed at the end
// of that frame; then through the title's fade-in and after it.
INSTANTIATE_TEST_SUITE_P(FramesAfterNext, AfterNext, ::testing::Values(0, 1, 2, 5, 20, 40, 60));

// A flick in the first frames after Retry, a restart from the pause card or an undone burst is the
// try's next move: it wins the level at once.
class FlickAfter : public GameRun, public ::testing::WithParamInterface<std::tuple<const char*, int>> {};

TEST_P(FlickAfter, AnotherTryPlaysAFlickMadeInItsFirstFrames) {
    const auto& [way, frames] = GetParam();
    Start({"obstacle.level"});
    Play(std::string("frames 2\nwait 0.6\ntap\nwait 1\n") + way + "\nframes " + std::to_string(frames));
    Play("press 300 900\nmove 800 900\nrelease\nidle");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
}

INSTANTIATE_TEST_SUITE_P(FramesAfter, FlickAfter,
                         ::testing::Combine(::testing::Values("swipe up\nidle\nwait 3\nbutton Retry",
                                                              "button Pause\nwait 1\nbutton Restart",
                                                              "swipe up\nidle\nwait 3\nbutton Undo"),
                                            ::testing::Values(0, 1, 2)));

// The first title shows the tap-to-play hint; the next one, which no hint shows on, says "Swipe to
// play" in its place until the level starts.
TEST_F(GameRun, TheTitleBetweenLevelsInvitesASwipeAndTheHintStaysTheFirstTitles) {
    Start({"one_merge.level", "one_merge.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nidle\nwait 2\nbutton Next\nwait 1\ntap\nwait 1");
    Steps seen;
    for (const auto& e : Events("text"))
        if (e["name"] == "TapToPlay/Caption" || e["name"] == "SwipeToPlay")
            seen.push_back(e["name"].get<std::string>() + "=" + e["text"].get<std::string>());
    EXPECT_EQ(seen, (Steps{"TapToPlay/Caption=TAP TO PLAY", "TapToPlay/Caption=", "SwipeToPlay=Swipe to play",
                           "SwipeToPlay="}));
}

// On a screen of three pixels to the reference pixel the swipe is three times as many pixels: a
// drag that is a swipe on a screen of density 1 is not one here, and the script's swipe still is.
TEST_F(GameRun, OnADenseScreenASwipeIsTheSameThumbTravelInMorePixels) {
    options.screenDensity = 3.0f;
    Start({"one_merge.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1\npress 300 900\nmove 500 900\nrelease\nidle");
    EXPECT_TRUE(Events("move").empty());
    Play("swipe right\nidle");
    EXPECT_EQ(Road({"move"}), (Steps{"move right"}));
    EXPECT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
}

} // namespace
