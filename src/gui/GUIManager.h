// GUIManager: the screen flow: which panel each game state opens, the close helpers for controls,
// the input lock after a button press, and the whole interface's visibility switch.
#pragma once

#include <cstdint>

#include "core/WorldInstance.h"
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
//   GameOverWin    GameoverWin   yes      yes (*)        at once
//   GameOverLose   GameoverLose  yes      yes            losePanelDelay seconds of game time later
//
// The back key (GUISystem hears it) does what the screen's own button does, one press one effect:
//
//   on screen                 back does
//   settings                  as their Close button
//   pause card                as its Resume button
//   play (the HUD)            as its Pause button
//   win card                  as its Next button
//   lose card (or its delay)  as its Menu button; a card still to come stays away
//   title                     the Levels grid's Close when it is open, else the platform's back
//                             out of the game (World::back_out)
//
// Each panel's BackKeyEvent holds its button's action. A press while the game is between two
// screens (starting, restarting, going to the menu) waits for the next one.
//
// (*) but the HUD while coins are still on their way to its counter: it goes once they are counted.
//
// Other states leave the panels as they are. Panels open during "PreGameStateChange", so a
// component enabled by the opening still hears the "PostGameStateChange" of the same change.
class GUIManager : public engine::Behaviour {
public:
    // The live manager (the first one created), or nullptr when there is none.
    static GUIManager* instance() { return _instance.get(); }

    void OnGameStatePreChange(GameState newGameState, GameState previousGameState);
    // A press of the back key.
    void OnBackKey();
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
    void on_update() override;

private:
    void AnswerBackKey();

    // Counts the back key's ways to the menu: a lose panel still waiting from before one stays away.
    std::int32_t _leftForMenu = 0;
    // Counts the changes of state heard, so a delayed card can tell whether its loss is still on.
    std::uint32_t _stateChanges = 0;
    // Back presses waiting for the screen the game is on its way to.
    std::int32_t _backPresses = 0;
    // The HUD was left on screen under the win card for the coins still flying to its counter.
    bool _hudKeptForCoins = false;
    bool _subscribed = false;

    static inline WorldInstance<GUIManager> _instance;
};
