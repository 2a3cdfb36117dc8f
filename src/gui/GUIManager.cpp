// GUIManager: game states to panels, close helpers, the press lock and the visibility switch.
#include "gui/GUIManager.h"

#include "core/GUIConfiguration.h"
#include "core/Message.h"
#include "core/Messenger.h"
#include "core/TimeManager.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "gui/GUIEventSystemLock.h"
#include "gui/GUISystem.h"
#include "util/BehaviourExtensions.h"

namespace {

void Open(PanelNameID id, bool addToHistory, bool closeOtherPanels) {
    GUISystem* system = GUISystem::instance();
    if (!system)
        return;
    // A card that takes the pause card's place (the lose card coming in the frame the pause was
    // pressed) is a way out of the pause: time runs again, as every other way out makes it.
    if (closeOtherPanels && id != PanelNameID::Pause && system->IsOnScreen(PanelNameID::Pause))
        TimeManager::instance().SetTimeScale(1.0f, 0.0f);
    system->OpenPanel(id, addToHistory, closeOtherPanels);
}

void CloseSafe(PanelNameID id, bool removeFromHistory) {
    if (GUISystem* system = GUISystem::instance())
        system->ClosePanelSafe(id, removeFromHistory);
}

} // namespace

void GUIManager::on_create() {
    if (_instance) {
        scene().destroy(object());
        return;
    }
    _instance = this;
    GUIConfiguration::SetVisibilityChangedHook([] {
        if (GUIManager* manager = GUIManager::instance())
            manager->OnGUIChangeVisibility();
    });
}

void GUIManager::on_enable() {
    // A second manager is on its way out and must not open panels meanwhile.
    if (_instance.get() != this)
        return;
    _subscribed = true;
    Messenger<GameState, GameState>::AddListener(Message::PreGameStateChange,
                                                 Listener(this, &GUIManager::OnGameStatePreChange));
}

void GUIManager::on_disable() {
    if (!_subscribed)
        return;
    _subscribed = false;
    Messenger<GameState, GameState>::RemoveListener(Message::PreGameStateChange,
                                                    Listener(this, &GUIManager::OnGameStatePreChange));
}

void GUIManager::on_start() {
    OnGUIChangeVisibility();
}

void GUIManager::OnGameStatePreChange(GameState newGameState, GameState /*previousGameState*/) {
    ++_stateChanges;
    switch (newGameState) {
        case GameState::Settings:
            OpenSettingsPanel();
            break;
        case GameState::Gameplay:
            OpenGameplayPanel();
            break;
        case GameState::Pause:
            OpenPausePanel();
            break;
        case GameState::Menu:
            OpenMenuPanel();
            break;
        case GameState::GameOverWin:
            OpenGameOverWinPanel();
            break;
        case GameState::GameOverLose:
            OpenGameOverLoosePanel();
            break;
        default:
            break;
    }
}

namespace {

// The panel a state opens (the table above); Menu for the states that open none, which keep
// whatever is on screen.
PanelNameID PanelOfState(GameState state) {
    switch (state) {
        case GameState::Settings:
            return PanelNameID::Settings;
        case GameState::Gameplay:
            return PanelNameID::Gameplay;
        case GameState::Pause:
            return PanelNameID::Pause;
        case GameState::GameOverWin:
            return PanelNameID::GameoverWin;
        case GameState::GameOverLose:
            return PanelNameID::GameoverLose;
        default:
            return PanelNameID::Menu;
    }
}

} // namespace

void GUIManager::OnBackKey(PanelNameID reopened, bool wasOnScreen) {
    GameManager& game = GameManager::instance();
    const GameState state = game.GameState();
    if (reopened == PanelNameID::Menu) {
        // The menu over a level would leave that level playing under it: leave it for the menu
        // instead, with time running again as every other way out of the pause does.
        if (state == GameState::Menu)
            return;
        ++_leftForMenu;
        TimeManager::instance().SetTimeScale(1.0f, 0.0f);
        game.GoToMenuNow();
        return;
    }
    // A card of an earlier screen (the lose card after a retry, the HUD under a win card) does
    // not belong over this one.
    if (wasOnScreen || reopened == PanelOfState(state))
        return;
    if (GUISystem* system = GUISystem::instance())
        system->ClosePanel(reopened, false);
}

void GUIManager::ButtonOnClick() {
    if (GUIEventSystemLock* lock = GUIEventSystemLock::instance())
        lock->LockForTime();
}

void GUIManager::OnGUIChangeVisibility() {
    auto* group = object().find_component<engine::CanvasGroup>();
    if (!group)
        group = &object().add_component<engine::CanvasGroup>();
    // See-through, not switched off: a transparent interface still reacts to touches.
    group->set_alpha_stops_presses(false);
    group->set_alpha(GUIConfiguration::instance().GuiVisible ? 1.0f : 0.0f);
}

void GUIManager::OpenMenuPanel() {
    Open(PanelNameID::Menu, true, true);
}
void GUIManager::OpenSettingsPanel() {
    Open(PanelNameID::Settings, false, true);
}

void GUIManager::CloseSettingsPanel() {
    CloseSafe(PanelNameID::Settings, false);
    Open(PanelNameID::Menu, true, true);
}

void GUIManager::OpenPausePanel() {
    Open(PanelNameID::Pause, false, true);
}

void GUIManager::ClosePausePanel() {
    CloseSafe(PanelNameID::Pause, false);
    Open(PanelNameID::Gameplay, true, true);
}

void GUIManager::OpenGameplayPanel() {
    Open(PanelNameID::Gameplay, true, true);
}
void GUIManager::OpenGameOverWinPanel() {
    Open(PanelNameID::GameoverWin, true, true);
}

void GUIManager::CloseGameOverWinPanel() {
    if (GUISystem* system = GUISystem::instance())
        system->ClosePanel(PanelNameID::GameoverWin, true);
}

void GUIManager::OpenGameOverLoosePanel() {
    // The routine is this object's own, so it never outlives it. The card belongs to this loss
    // only: a restart from the pause card within the delay, or a way to the menu, is a change of
    // state, after which the card would come over a screen it has nothing to do with.
    const std::int32_t leftForMenu = _leftForMenu;
    const std::uint32_t stateChanges = _stateChanges;
    BehaviourExtensions::Invoke(
        *this,
        [this, leftForMenu, stateChanges] {
            if (leftForMenu == _leftForMenu && stateChanges == _stateChanges)
                Open(PanelNameID::GameoverLose, true, true);
        },
        GUIConfiguration::instance().losePanelDelay);
}
