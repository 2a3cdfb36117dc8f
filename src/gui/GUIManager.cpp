// GUIManager: game states to panels, close helpers, the press lock and the visibility switch.
#include "gui/GUIManager.h"

#include "board/CoinController.h"
#include "core/GUIConfiguration.h"
#include "core/Message.h"
#include "core/Messenger.h"
#include "core/TimeManager.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "gui/GUIEventSystemLock.h"
#include "gui/GUIPanel.h"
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

// The panel registered under `id` that is shown or showing and not on its way out, or nullptr.
GUIPanel* PanelUp(PanelNameID id) {
    GUISystem* system = GUISystem::instance();
    if (!system)
        return nullptr;
    for (const engine::Ref<GUIPanel>& ref : system->allGuiPanels)
        if (GUIPanel* panel = ref.get();
            panel && panel->nameID == id && panel->IsOnScreenOrShowing() && !panel->IsHiding())
            return panel;
    return nullptr;
}

GUIPanel* PanelOf(PanelNameID id) {
    GUISystem* system = GUISystem::instance();
    if (!system)
        return nullptr;
    for (const engine::Ref<GUIPanel>& ref : system->allGuiPanels)
        if (GUIPanel* panel = ref.get(); panel && panel->nameID == id)
            return panel;
    return nullptr;
}

void PressBack(GUIPanel* panel) {
    if (panel)
        panel->BackKeyEvent.Invoke();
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

void GUIManager::on_update() {
    if (_hudKeptForCoins && !CoinController::AnyOnItsWay()) {
        _hudKeptForCoins = false;
        // Unless the game has moved on meanwhile, whose screen has taken the HUD away already.
        if (GUIPanel* hud = PanelUp(PanelNameID::Gameplay);
            hud && GameManager::instance().GameState() == GameState::GameOverWin)
            hud->HidePanel();
    }
    if (_backPresses == 0 || GameManager::instance().IsChangingScreen())
        return;
    --_backPresses;
    AnswerBackKey();
}

void GUIManager::OnBackKey() {
    // Between two screens the press is for the one coming: it waits for it rather than act on
    // the one going (a second Next) or be lost.
    if (_backPresses > 0 || GameManager::instance().IsChangingScreen()) {
        ++_backPresses;
        return;
    }
    AnswerBackKey();
}

void GUIManager::AnswerBackKey() {
    // A popup over the screen answers first: the settings over the title, the pause card over play.
    if (GUIPanel* settings = PanelUp(PanelNameID::Settings)) {
        PressBack(settings);
        return;
    }
    if (GUIPanel* pause = PanelUp(PanelNameID::Pause)) {
        PressBack(pause);
        return;
    }
    switch (GameManager::instance().GameState()) {
        case GameState::Gameplay:
            PressBack(PanelOf(PanelNameID::Gameplay));
            break;
        case GameState::GameOverWin:
            PressBack(PanelOf(PanelNameID::GameoverWin));
            break;
        case GameState::GameOverLose:
            // Also before the card has come: it then never comes over the menu.
            ++_leftForMenu;
            PressBack(PanelOf(PanelNameID::GameoverLose));
            break;
        case GameState::Menu:
            PressBack(PanelOf(PanelNameID::Menu));
            break;
        default:
            break;
    }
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
    // Coins freed by the winning swipe would fly to a counter fading out: the HUD stays (though no
    // longer pressable) until the last of them is counted, and goes then (on_update).
    GUISystem* system = GUISystem::instance();
    GUIPanel* hud = PanelUp(PanelNameID::Gameplay);
    if (!system || !hud || !CoinController::AnyOnItsWay()) {
        Open(PanelNameID::GameoverWin, true, true);
        return;
    }
    if (system->IsOnScreen(PanelNameID::Pause))
        TimeManager::instance().SetTimeScale(1.0f, 0.0f);
    Open(PanelNameID::GameoverWin, true, false);
    system->ClosePanelsBut(PanelNameID::GameoverWin, PanelNameID::Gameplay);
    hud->ChangeInteractable(false);
    _hudKeptForCoins = true;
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
