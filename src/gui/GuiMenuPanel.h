// GuiMenuPanel: the menu screen's content: the level caption, the tap-to-play hint, the press that
// starts the level, and the cover shown until the first board has loaded.
#pragma once

#include "core/SingletonBehaviour.h"
#include "engine/scene/ref.h"

#include "engine/math/rect.h"
#include "engine/render/screen.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class SceneObject;
class UIText;
} // namespace engine
enum class GameState : std::int32_t;

// A press anywhere during Menu starts the level, except on UI that catches presses (the menu's
// buttons, a popup opened over it): the menu is one big "tap to play" around its controls. A press
// made while the board is still on its way starts the level once it is there. The hint shows only
// in the Menu reached at start-up; every later one shows the "Swipe to play" line in its place.
class GuiMenuPanel : public SingletonBehaviour<GuiMenuPanel> {
public:
    engine::Ref<engine::SceneObject> TapToPlayPanel;
    // The title's invitation where the hint does not show (every Menu but the first): it sits in
    // the hint's place and breathes, so the screen reads as the start it is.
    engine::Ref<engine::CanvasGroup> SwipeToPlay;
    engine::Ref<engine::UIText> LevelText;
    // Hides the empty scene until the first board is there; nothing shows it again.
    engine::Ref<engine::SceneObject> Blackout;
    // The parts laid out around the board (see MenuLayout), and the level's own title.
    engine::Ref<engine::RectTransform> Title;
    engine::Ref<engine::RectTransform> Tagline;
    engine::Ref<engine::RectTransform> LevelPill;
    engine::Ref<engine::RectTransform> LevelTitle;
    engine::Ref<engine::RectTransform> Settings;
    // The Levels button, in the corner across from Settings.
    engine::Ref<engine::RectTransform> Levels;
    // The Daily button, just above the Levels button.
    engine::Ref<engine::RectTransform> Daily;
    engine::Ref<engine::UIText> LevelTitleText;

    // Level loading calls this each time a board has been instantiated and framed.
    void OnLevelLoaded();
    // Places the parts in the bands above and below the current board; again whenever the
    // screen's size changes.
    void LayOut();
    // The current board's tiles as the framed camera shows them, in screen pixels; empty without a
    // board or a camera rig.
    static engine::Rect BoardOnScreen();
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

    void ShowLevelTitle();
    // Whether a press at `at` (screen pixels) falls on a control of a panel that is up.
    static bool OnAControl(engine::Vector2 at);
    void ShowPrompt(bool show);
    void BreathePrompt();

    bool _firstOpen = true;
    // A press went down in the menu and has not started the level yet (the board was on its way).
    bool _startWaiting = false;
    // When the prompt last appeared (unscaled seconds): its breath starts from there.
    double _promptSince = 0.0;
    static constexpr float PromptBreath = 1.6f;
    engine::Screen _laidOutFor{0, 0};
};
