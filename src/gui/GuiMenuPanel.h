// GuiMenuPanel: the menu screen's content: the level caption, the tap-to-play hint, the press that
// starts the level, and the cover shown until the first board has loaded.
#pragma once

#include "core/SingletonBehaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
class UIText;
} // namespace engine
enum class GameState : std::int32_t;

// A press anywhere during Menu starts the level, except on UI that catches presses (the menu's
// buttons, a popup opened over it): the menu is one big "tap to play" around its controls. The
// hint shows only in the Menu reached at start-up.
class GuiMenuPanel : public SingletonBehaviour<GuiMenuPanel> {
public:
    engine::Ref<engine::SceneObject> TapToPlayPanel;
    engine::Ref<engine::UIText> LevelText;
    // Hides the empty scene until the first board is there; nothing shows it again.
    engine::Ref<engine::SceneObject> Blackout;

    // Level loading calls this each time a board has been instantiated.
    void OnLevelLoaded();
    // Kept for controls bound in scene data; there is no countdown.
    void StartCountdown() {}
    // True until the game first leaves Menu.
    bool BlockInput() const { return _firstOpen; }

protected:
    void on_enable() override;
    void on_disable() override;
    void on_update() override;

private:
    void OnGameStateChange(GameState gameState, GameState previousGameState);

    bool _firstOpen = true;
};
