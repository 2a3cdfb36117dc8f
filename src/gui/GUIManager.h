// GUIManager: the screen flow: which panel each game state opens, the close helpers for controls,
// the input lock after a button press, and the whole interface's visibility switch.
#pragma once

#include <functional>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

enum class GameState : std::int32_t;

// Sits on the interface's root object: the visibility switch fades everything below it.
//
//   new state      panel         history  closes others  when
//   Settings       Settings      no       yes            at once
//   Gameplay       Gameplay      yes      yes            at once
//   Pause          Pause         no       yes            at once
//   Menu           Menu          yes      yes            at once
//   GameOverWin    GameoverWin   yes      yes            at once
//   GameOverLose   GameoverLose  yes      yes            losePanelDelay seconds of game time later
//
// Other states leave the panels as they are. Panels open during "PreGameStateChange", so a
// component enabled by the opening still hears the "PostGameStateChange" of the same change.
class GUIManager : public engine::Behaviour {
public:
    // The live manager (the first one created), or nullptr when there is none.
    static GUIManager* instance() { return _instance.get(); }

    void OnGameStatePreChange(GameState newGameState, GameState previousGameState);
    // Every panel button ends here: one tap cannot act twice.
    void ButtonOnClick();
    // Applies GUIConfiguration::GuiVisible: alpha 1 or 0 below this object; input is left alone.
    void OnGUIChangeVisibility();

    void OpenMenuPanel();
    void OpenSettingsPanel();
    void CloseSettingsPanel();
    void OpenPausePanel();
    void ClosePausePanel();
    void OpenGameplayPanel();
    void OpenGameOverWinPanel();
    void CloseGameOverWinPanel();
    // The lose panel after losePanelDelay seconds of game time. Not cancelled by later state
    // changes; it dies with this object's deactivation or destruction.
    void OpenGameOverLoosePanel();

protected:
    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_start() override;

private:
    std::function<void()> _openLosePanel;
    bool _subscribed = false;

    static inline engine::Ref<GUIManager> _instance;
};
