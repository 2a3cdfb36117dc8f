// The screen flow: game states to panels, the delayed lose panel, the close helpers, the input
// lock after a press and the whole interface's visibility.
#include "gui/GUIManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GuiFixture.h"
#include "core/Message.h"
#include "core/Messenger.h"
#include "engine/run/runner.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_image.h"
#include "game/GameState.h"
#include "gui/GUIEventSystemLock.h"

namespace {

using History = std::vector<PanelNameID>;
using Strings = std::vector<std::string>;
using enum PanelNameID;

// Puts a GUISystem, a GUIManager, the event system lock and six panels in one world. Tests drive
// it by broadcasting state changes or calling the manager, let time run, then compare three views:
// the panels on screen, the open and close trace, and the system's panel history.
class GUIManagerTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        system = &MakeSystem();
        manager = &world->scene().create_object("GUIManager").add_component<GUIManager>();
        lock = &world->scene().create_object("EventSystem").add_component<GUIEventSystemLock>();
        // PanelOf() uses the enum value as an index into this vector, so the panels must be made
        // in the order of their PanelNameID values.
        for (const PanelNameID id : {Menu, Settings, Gameplay, GameoverWin, GameoverLose, Pause})
            panels.push_back(&MakePanel(id));
        RunFrames(1);
        // Drops whatever the setup and the first frame traced, so each test sees only its own
        // openings and closings.
        trace.clear();
    }

    // Only broadcasts the message, as a state change would; no state is stored here, so a caller
    // whose previous state matters must pass it.
    static void EnterState(GameState state, GameState previous = GameState::Menu) {
        Messenger<GameState, GameState>::Broadcast(Message::PreGameStateChange, state, previous);
    }
    GUIPanel& PanelOf(PanelNameID id) { return *panels.at(static_cast<size_t>(id)); }
    // Lists panels in creation order, not in the order they opened. During a transition it may
    // hold a different set than after it, hence the waits before most checks.
    History Shown() {
        History out;
        for (GUIPanel* panel : panels)
            if (panel->IsPanelActiveAndVIsible())
                out.push_back(panel->nameID);
        return out;
    }

    GUISystem* system = nullptr;
    GUIManager* manager = nullptr;
    GUIEventSystemLock* lock = nullptr;
    std::vector<GUIPanel*> panels;
};

// GameOverLose is not in the table because its panel opens after a delay; the next tests cover it.
TEST_F(GUIManagerTest, EachStateOpensItsPanelWithItsHistoryRule) {
    struct Case {
        GameState state;
        std::optional<PanelNameID> opens;
        History history;
    };
    // Each from the menu on screen with the history [Menu].
    const Case cases[] = {
        {GameState::SplashScreen, std::nullopt, {Menu}},
        {GameState::Settings, Settings, {Menu}},
        {GameState::PreGameplay, std::nullopt, {Menu}},
        {GameState::Gameplay, Gameplay, {Menu, Gameplay}},
        {GameState::PostGameplay, std::nullopt, {Menu}},
        {GameState::Pause, Pause, {Menu}},
        {GameState::Menu, Menu, {Menu}},
        {GameState::GameOverWin, GameoverWin, {Menu, GameoverWin}},
        {GameState::Yardstick, std::nullopt, {Menu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GameStateName(c.state));
        // Entering Menu also cuts the history back to [Menu], so the [Menu, Gameplay] left by the
        // Gameplay case does not reach the PostGameplay case.
        EnterState(GameState::Menu);
        RunSeconds(0.8f);
        trace.clear();

        EnterState(c.state);
        RunSeconds(0.8f);
        // Menu counts as opening nothing: it is already on screen, so the trace must stay empty.
        // For the others the new panel opens before the menu closes, for example "Settings+" and
        // then "Menu-".
        if (c.opens && *c.opens != Menu) {
            EXPECT_EQ(Shown(), History{*c.opens});
            EXPECT_EQ(trace, (Strings{PanelNameIDName(*c.opens) + "+", "Menu-"}));
        } else {
            EXPECT_EQ(Shown(), History{Menu});
            EXPECT_TRUE(trace.empty());
        }
        EXPECT_EQ(system->panelHistory, c.history);
    }
}

TEST_F(GUIManagerTest, TheLosePanelOpensAfterTheDelayWithTheGameplayPanelOnScreenUntilThen) {
    EnterState(GameState::Gameplay);
    RunSeconds(0.8f);
    trace.clear();

    EnterState(GameState::GameOverLose, GameState::Gameplay);
    // Brackets the delay: nothing has happened 1.45 s after the loss, and by 1.55 s the panel has
    // opened.
    RunSeconds(1.45f);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(Shown(), History{Gameplay});
    RunSeconds(0.1f);
    EXPECT_EQ(trace, (Strings{"GameoverLose+", "Gameplay-"}));
    RunSeconds(0.8f);
    EXPECT_EQ(Shown(), History{GameoverLose});
    // Menu is missing here because this test never enters it, so the history starts with Gameplay.
    EXPECT_EQ(system->panelHistory, (History{Gameplay, GameoverLose}));
}

// The card belongs to its loss: a restart within the delay (from the pause card) plays on without
// it, and a second loss of the new try gets its own card its own delay later.
TEST_F(GUIManagerTest, ARestartWithinTheDelayPlaysOnWithoutThatLossesCard) {
    EnterState(GameState::Gameplay);
    RunSeconds(0.8f);
    EnterState(GameState::GameOverLose, GameState::Gameplay);
    RunSeconds(0.5f);
    manager->OpenPausePanel();
    RunSeconds(0.3f);
    EnterState(GameState::PreGameplay, GameState::GameOverLose);
    EnterState(GameState::Gameplay, GameState::PreGameplay);
    // Now 0.5 + 0.3 + 1.5 = 2.3 s after the loss, well past the delay, so a card still pending
    // would have shown.
    RunSeconds(1.5f);
    EXPECT_EQ(Shown(), History{Gameplay});

    EnterState(GameState::GameOverLose, GameState::Gameplay);
    RunSeconds(0.6f);
    EnterState(GameState::PreGameplay, GameState::GameOverLose);
    EnterState(GameState::Gameplay, GameState::PreGameplay);
    EnterState(GameState::GameOverLose, GameState::Gameplay);
    // The first loss is now 0.6 + 1.2 = 1.8 s old and its card would be due, while the second is
    // only 1.2 s old. One more second makes the second 2.2 s old, and its card is up.
    RunSeconds(1.2f);
    EXPECT_EQ(Shown(), History{Gameplay}) << "the first loss's card does not come for the second";
    RunSeconds(1.0f);
    EXPECT_EQ(Shown(), History{GameoverLose});
}

// The pause card opened and closed within the delay changes no state: the loss is still on.
TEST_F(GUIManagerTest, APauseWithinTheDelayKeepsTheLosePanelComing) {
    EnterState(GameState::Gameplay);
    RunSeconds(0.8f);
    EnterState(GameState::GameOverLose, GameState::Gameplay);
    RunSeconds(0.5f);
    manager->OpenPausePanel();
    RunSeconds(0.3f);
    manager->ClosePausePanel();
    // Also 2.3 s after the loss, as in the restart test, but with no state message in between, so
    // here the card must come.
    RunSeconds(1.5f);
    EXPECT_EQ(Shown(), History{GameoverLose});
}

TEST_F(GUIManagerTest, TheCloseHelpersReopenTheScreenBelow) {
    // Seeded by hand because the settings panel adds nothing to the history, and closing it needs
    // an entry to go back to.
    system->panelHistory = {Menu};
    manager->OpenSettingsPanel();
    RunSeconds(0.8f);
    manager->CloseSettingsPanel();
    RunSeconds(0.8f);
    EXPECT_EQ(Shown(), History{Menu});
    EXPECT_EQ(system->panelHistory, History{Menu});

    manager->OpenGameplayPanel();
    RunSeconds(0.8f);
    manager->OpenPausePanel();
    RunSeconds(0.8f);
    EXPECT_EQ(Shown(), History{Pause});
    manager->ClosePausePanel();
    RunSeconds(0.8f);
    EXPECT_EQ(Shown(), History{Gameplay});
    // Pause leaves no entry of its own, but closing it opens Gameplay again, which adds a second
    // one: [Menu, Gameplay] becomes [Menu, Gameplay, Gameplay].
    EXPECT_EQ(system->panelHistory, (History{Menu, Gameplay, Gameplay}));

    manager->OpenGameOverWinPanel();
    RunSeconds(0.8f);
    manager->CloseGameOverWinPanel();
    RunSeconds(0.8f);
    // Closing the win panel takes its own entry off the history and opens nothing in its place, so
    // no panel is left on screen.
    EXPECT_EQ(system->panelHistory, (History{Menu, Gameplay, Gameplay}));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(GUIManagerTest, ASecondManagerRemovesItselfAndOpensNothing) {
    GUIManager& second = world->scene().create_object("Second").add_component<GUIManager>();
    EXPECT_TRUE(second.object().destroyed());
    EXPECT_EQ(GUIManager::instance(), manager);
    EnterState(GameState::Gameplay);
    // A second manager still listening would open the panel too and could add another Gameplay
    // entry.
    EXPECT_EQ(system->panelHistory, History{Gameplay});
    RunFrames(1);
}

TEST_F(GUIManagerTest, ButtonOnClickLocksTheUIOnceForLockTimer) {
    engine::UIEventSystem& events = world->ui_events();
    PanelOf(Menu).ButtonOnClick();
    EXPECT_TRUE(lock->locked);
    EXPECT_FALSE(events.enabled());
    RunSeconds(0.1f);
    // A second press neither extends nor restarts the lock.
    PanelOf(Menu).ButtonOnClick();
    // 0.15 s after the first press the lock still holds, and at 0.25 s it is gone. A timer
    // restarted by the press at 0.1 s would have to run beyond 0.25 s, since it lasts longer than
    // 0.15 s.
    RunSeconds(0.05f);
    EXPECT_TRUE(lock->locked);
    RunSeconds(0.1f);
    EXPECT_FALSE(lock->locked);
    EXPECT_TRUE(events.enabled());

    // Called directly, Lock() has no timer: it holds until Unlock().
    lock->Lock();
    RunSeconds(1.0f);
    EXPECT_FALSE(events.enabled());
    lock->Unlock();
    EXPECT_TRUE(events.enabled());
}

TEST_F(GUIManagerTest, APressThatPausesTheGameDoesNotLockTheInterfaceForEver) {
    PanelOf(Gameplay).ButtonOnClick();
    world->time().set_time_scale(0.0f);
    // Long enough for the lock to run out, as above, though scaled time stands still. A timer
    // counting scaled time would never end, and the player could not press anything to resume.
    RunSeconds(0.25f);
    EXPECT_FALSE(lock->locked);
    EXPECT_TRUE(world->ui_events().enabled());
}

TEST_F(GUIManagerTest, ASecondLockRemovesItself) {
    GUIEventSystemLock& second = world->scene().create_object("Second").add_component<GUIEventSystemLock>();
    EXPECT_TRUE(second.object().destroyed());
    EXPECT_EQ(GUIEventSystemLock::instance(), lock);
}

TEST_F(GUIManagerTest, VisibilityChangesOnTheAssetReachTheInterface) {
    // Works on a copy of the current configuration, installed as the instance, so the original
    // object keeps its values.
    auto config = std::make_shared<GUIConfiguration>(GUIConfiguration::instance());
    config->GuiVisible = false;
    GUIConfiguration::set_instance(config);
    world->log().clear_captured();
    // Setting the field alone does not notify; this call logs the line and passes the value on to
    // the group's alpha.
    config->OnGuiVisibleValueChanged();
    EXPECT_EQ(InfoTexts(), Strings{"OnGuiVisibleValueChanged"});
    const auto* group = manager->object().find_component<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha(), 0.0f);
    // Hiding changes the alpha only; the group still accepts input.
    EXPECT_TRUE(group->interactable());
    config->GuiVisible = true;
    config->OnGuiVisibleValueChanged();
    EXPECT_EQ(group->alpha(), 1.0f);
}

// Taps through the event system, as a finger would.
class ButtonLockTest : public ::testing::Test {
protected:
    void SetUp() override { holder = std::make_unique<engine::Runner>(TestWorldSettings(scratch)); }
    void TearDown() override { holder.reset(); }

    // Declared before the runner, whose settings use this folder, so the folder is made first and
    // deleted last; TearDown() also drops the runner before that.
    ScratchFolder scratch;
    std::unique_ptr<engine::Runner> holder;
};

TEST_F(ButtonLockTest, OneTapCannotActTwice) {
    engine::Runner& runner = *holder;
    engine::Scene& scene = runner.world().scene();
    engine::SceneObject& canvas = scene.create_object("Canvas");
    canvas.add_component<engine::Canvas>();
    canvas.add_component<engine::RectTransform>().stretch_to_parent();
    GUIManager& manager = canvas.add_component<GUIManager>();
    scene.create_object("EventSystem").add_component<GUIEventSystemLock>();
    engine::SceneObject& object = scene.create_object("Next", &canvas.transform());
    object.add_component<engine::RectTransform>().set_size_delta({400, 200});
    object.add_component<engine::UIImage>();
    auto& button = object.add_component<engine::Button>();
    int clicks = 0;
    button.add_on_click([&] { manager.ButtonOnClick(); });
    // Counts after the listener that locks, so the first tap shows that locking does not cut off
    // the remaining listeners of the same click.
    button.add_on_click([&] { ++clicks; });
    runner.run_frame();

    const engine::Vector2 centre = button.screen_center();
    runner.tap(centre);
    // This second tap falls within the lock and must not count. After another 0.25 s the lock has
    // run out and the third tap does, giving 2.
    runner.tap(centre);
    runner.run_frames(6);
    EXPECT_EQ(clicks, 1);
    runner.run_seconds(0.25f);
    runner.tap(centre);
    runner.run_frames(3);
    EXPECT_EQ(clicks, 2);
}

} // namespace
