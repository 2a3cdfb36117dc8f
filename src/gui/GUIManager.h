// GUIManager: the screen flow: which panel each game state opens, the close helpers for controls,
// the input lock after a button press, and the whole interface's visibility switch.
#pragma once

#include <cstdint>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

enum class GameState : std::int32_t;
enum class PanelNameID : std::int32_t;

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
// The back key (GUISystem) reopens a history entry; the game then follows it to the screen of its
// state: bringing back the menu from a level leaves the level as "go to menu" does, and a panel
// of another screen brought back over the running one goes away again.
//
// Other states leave the panels as they are. Panels open during "PreGameStateChange", so a
// component enabled by the opening still hears the "PostGameStateChange" of the same change.
class GUIManager : public engine::Behaviour {
public:
    // The live manager (the first one created), or nullptr when there is none.
    static GUIManager* instance() { return _instance.get(); }

    void OnGameStatePreChange(GameState newGameState, GameState previousGameState);
    // After a back-key press reopened `reopened` (already on screen before when `wasOnScreen`).
    void OnBackKey(PanelNameID reopened, bool wasOnScreen);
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
    // The lose panel after losePanelDelay seconds of game time, if the game is still in that loss
    // then (no change of state since: not restarted from the pause card, not gone to the menu); it
    // dies with this object's deactivation or destruction.
    void OpenGameOverLoosePanel();

protected:
    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_start() override;

private:
    // Counts the back key's ways to the menu: a lose panel still waiting from before one stays away.
    std::int32_t _leftForMenu = 0;
    // Counts the changes of state heard, so a delayed card can tell whether its loss is still on.
    std::uint32_t _stateChanges = 0;
    bool _subscribed = false;

    static inline engine::Ref<GUIManager> _instance;
};
