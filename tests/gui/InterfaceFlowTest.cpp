// The interface in a whole game: the panels through start, play, win, "Next", loss and "Retry",
// the lose panel's delay, and the first level's hint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/ui/ui_text.h"
#include "gui/GUIEventSystemLock.h"
#include "gui/GUIGameplayPanel.h"
#include "gui/GUISystem.h"
#include "gui/TutorialManager.h"

namespace {

using Strings = std::vector<std::string>;

// Plays the whole game from the player's side: every test builds it first, then taps, swipes or
// presses buttons by their labels and looks at what the interface shows. Input takes effect over
// later frames, so the tests wait for a state or a condition before going on, and run a fixed
// stretch of time where panels need to settle. Results are read from the scene, from the recorded
// panel events and from the interface's shared instances.
class InterfaceFlowTest : public GameWorld {};

TEST_F(InterfaceFlowTest, PanelsFollowTheGameThroughAWinAndALoss) {
    Build();
    ASSERT_TRUE(RunUntil([&] { return Game().CurrentLevel() != nullptr; }));
    EXPECT_FALSE(Find("Blackout")->active_self());
    ASSERT_TRUE(RunUntil([&] { return Find("TapToPlay")->active_in_hierarchy(); }));

    TapToPlay();
    ASSERT_TRUE(RunUntilState(GameState::Gameplay));
    EXPECT_FALSE(Find("TapToPlay")->active_self());
    runner->run_seconds(0.8f);
    SwipeRight();
    ASSERT_TRUE(RunUntilState(GameState::GameOverWin));
    ASSERT_TRUE(Press("Next"));
    ASSERT_TRUE(RunUntilState(GameState::Menu));
    // The menu state can be reached while the next level is still loading, so that is waited for
    // separately.
    ASSERT_TRUE(RunUntil([&] { return !Game().IsLevelLoading(); }));
    // Back in the menu after a level: the caption moves on and the hint stays away.
    runner->run_seconds(0.8f);
    EXPECT_EQ(Find("LevelPill")->find_component_in_children<engine::UIText>()->text(), "Level 2");
    EXPECT_FALSE(Find("TapToPlay")->active_self());

    TapToPlay();
    ASSERT_TRUE(RunUntilState(GameState::Gameplay));
    runner->run_seconds(0.8f);
    // The same swipe that won the first level loses this one.
    SwipeRight();
    ASSERT_TRUE(RunUntilState(GameState::GameOverLose));
    ASSERT_TRUE(Press("Retry"));
    ASSERT_TRUE(RunUntilState(GameState::Gameplay));
    runner->run_seconds(1.0f);

    // A new panel's show begins before the old one's hide, as in "Gameplay+", "Menu-". "Next"
    // passes through the menu, while "Retry" goes from the lose panel straight back to the HUD.
    EXPECT_EQ(PanelEvents(),
              (Strings{"Menu+", "Gameplay+", "Menu-", "GameoverWin+", "Gameplay-", "Menu+", "GameoverWin-",
                       "Gameplay+", "Menu-", "GameoverLose+", "Gameplay-", "Gameplay+", "GameoverLose-"}));
    // The lose panel waits the configured 1.5 s of game time; the HUD stays until then.
    const double lost = TimeOf("state GameOverLose");
    // The tolerance is one and a half frames at 60 a second, 0.025 s, since events can fall only
    // on whole frames.
    EXPECT_NEAR(TimeOf("GameoverLose+") - lost, 1.5, 1.5 / 60.0);
    // Exact equality, because both must happen in the same frame, with no gap between the HUD and
    // the lose panel.
    EXPECT_EQ(TimeOf("GameoverLose+"), TimeOf("Gameplay-"));
    // Seven shows were recorded but four are kept, those from the second "Menu+" on: returning to
    // the menu starts the history over.
    EXPECT_EQ(GUISystem::instance()->panelHistory,
              (std::vector<PanelNameID>{PanelNameID::Menu, PanelNameID::Gameplay, PanelNameID::GameoverLose,
                                        PanelNameID::Gameplay}));
}

TEST_F(InterfaceFlowTest, EveryButtonLocksTheInterfaceForAMomentWhenPressed) {
    Build();
    ASSERT_TRUE(RunUntil([&] { return Game().CurrentLevel() != nullptr; }));
    const auto buttons = runner->world().scene().find_all<engine::Button>(true);
    // Guards the loop, which would pass without checking anything if the search came back empty.
    EXPECT_GE(buttons.size(), 10u);
    for (engine::Button* button : buttons) {
        SCOPED_TRACE(button->label());
        EXPECT_FALSE(button->label().empty());
        // Clicked directly instead of through the screen, so a button on a hidden panel can be
        // tried too.
        button->click();
        EXPECT_TRUE(GUIEventSystemLock::instance()->locked);
        // Released by hand, so the next button has to set the lock itself and cannot pass on this
        // one's.
        GUIEventSystemLock::instance()->Unlock();
    }
}

TEST_F(InterfaceFlowTest, CoinsFlyToTheFloorUnderTheHudsCoinIcon) {
    Build();
    runner->run_frame();
    // The icon is in the top right corner, so its floor point lies beyond the board's far right.
    const engine::Vector3 target = GUIGameplayPanel::instance().GetCoinPanelPos();
    // Accepts heights from -0.56 to -0.44, leaving room for the floor's surface to lie slightly
    // off -0.5.
    EXPECT_NEAR(target.y, -0.5f, 0.06f);
    EXPECT_GT(target.x, 1.0f);
    EXPECT_GT(target.z, 3.0f);
}

TEST_F(InterfaceFlowTest, APressHeldWhileTheBoardLoadsStartsTheLevelOnceItIsThere) {
    Build();
    // Pressed before any wait for the level and never released in this test, so the one held press
    // has to be enough.
    runner->press({540.0f, 800.0f});
    ASSERT_TRUE(RunUntilState(GameState::Gameplay));
    EXPECT_NE(Game().CurrentLevel(), nullptr);
}

TEST_F(InterfaceFlowTest, TheMenusControlsDoNotStartTheLevel) {
    Build();
    ASSERT_TRUE(Press("Settings"));
    runner->run_seconds(0.8f);
    // The press on the button must not also count as the tap that starts play.
    EXPECT_EQ(Game().GameState(), GameState::Menu);
    ASSERT_TRUE(Press("Sound"));
    EXPECT_FALSE(Game().Progress.sfxOn);
    EXPECT_EQ(Find("SoundButton")->find_component_in_children<engine::UIText>()->text(), "Sound: Off");
    ASSERT_TRUE(Press("Close"));
    runner->run_seconds(0.8f);
    EXPECT_EQ(Game().GameState(), GameState::Menu);
    // The pause panel has a "Close" as well, so null means that no button with this label is on
    // offer, not just that the settings are gone.
    EXPECT_EQ(engine::find_button_by_label("Close"), nullptr);
    TapToPlay();
    EXPECT_TRUE(RunUntilState(GameState::Gameplay));
}

TEST_F(InterfaceFlowTest, PauseStopsTimeUntilItIsClosed) {
    Build();
    TapToPlay();
    ASSERT_TRUE(RunUntilState(GameState::Gameplay));
    ASSERT_TRUE(Press("Pause"));
    runner->run_seconds(0.5f);
    // Frames go on running while game time stands still, and the panel must still take the press
    // on "Close" below.
    EXPECT_EQ(runner->world().time().time_scale(), 0.0f);
    ASSERT_TRUE(Press("Close"));
    // Checked right after the press, before any more time is run.
    EXPECT_EQ(runner->world().time().time_scale(), 1.0f);
    runner->run_seconds(0.8f);
    EXPECT_NE(engine::find_button_by_label("Pause"), nullptr);
    EXPECT_EQ(engine::find_button_by_label("Resume"), nullptr);
}

TEST_F(InterfaceFlowTest, TheHintShowsOnTheFirstLevelUntilTheBallFirstMovesAndAgainAfterARestart) {
    Build();
    TapToPlay();
    ASSERT_TRUE(RunUntilState(GameState::Gameplay));
    EXPECT_TRUE(HintShown());
    // Stage is 0 while the hint is up and -1 once it is done.
    EXPECT_EQ(TutorialManager::instance().Stage(), 0);
    // The hand plays its swipe meanwhile.
    EXPECT_TRUE(RunUntil([&] { return Find("Hand")->active_in_hierarchy(); }, 2.0f));

    // Moves the ball without the swipe right that wins this level, so the hint's end is seen apart
    // from the win.
    SwipeDown();
    ASSERT_TRUE(RunUntil([&] { return !HintShown(); }, 1.0f));
    EXPECT_EQ(TutorialManager::instance().Stage(), -1);
    runner->run_seconds(1.0f);

    Game().RestartLevel();
    ASSERT_TRUE(RunUntil([&] { return HintShown(); }, 1.0f));
    EXPECT_EQ(Game().GameState(), GameState::Gameplay);
    // This time the first move is also the winning one, and the hint must be gone by then too.
    SwipeRight();
    ASSERT_TRUE(RunUntilState(GameState::GameOverWin));
    EXPECT_FALSE(HintShown());
}

TEST_F(InterfaceFlowTest, TheHintNeverShowsBeyondTheFirstLevel) {
    Build(1);
    TapToPlay();
    ASSERT_TRUE(RunUntilState(GameState::Gameplay));
    // The restart test allows the hint one second to come back, so the same second is given here
    // before concluding that it stays away.
    runner->run_seconds(1.0f);
    EXPECT_FALSE(HintShown());
    Game().RestartLevel();
    runner->run_seconds(1.0f);
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(TutorialManager::instance().Stage(), -1);
}

} // namespace
