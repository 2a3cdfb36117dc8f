// GuiMenuPanel: caption, hint, the starting press and the blackout.
#include "gui/GuiMenuPanel.h"

#include <string>

#include "core/Message.h"
#include "core/Messenger.h"
#include "engine/run/input.h"
#include "engine/run/world.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_text.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "gui/PanelTextTrace.h"

void GuiMenuPanel::OnLevelLoaded() {
    if (engine::SceneObject* blackout = Blackout.get())
        blackout->set_active(false);
}

void GuiMenuPanel::on_enable() {
    Messenger<GameState, GameState>::AddListener(Message::PostGameStateChange,
                                                 Listener(this, &GuiMenuPanel::OnGameStateChange));
}

void GuiMenuPanel::on_disable() {
    Messenger<GameState, GameState>::RemoveListener(Message::PostGameStateChange,
                                                    Listener(this, &GuiMenuPanel::OnGameStateChange));
}

void GuiMenuPanel::on_update() {
    // Held, not only newly pressed: a press that began while a board was still loading starts the
    // level in the first frame it can (StartFirstLevel ignores calls during a load).
    GameManager& game = GameManager::instance();
    const engine::Input& input = engine::input();
    if (game.GameState() != GameState::Menu || !input.pointer_held())
        return;
    // A press on the menu's controls (or on a popup over the menu) is theirs, not a start: the
    // menu itself catches no presses, so anywhere else on the screen still plays.
    if (engine::world().ui_events().hit_test(input.pointer_position()).target)
        return;
    if (engine::SceneObject* hint = TapToPlayPanel.get()) {
        hint->set_active(false);
        PanelTextTrace::TextsBelow(*hint);
    }
    game.StartFirstLevel();
}

void GuiMenuPanel::OnGameStateChange(GameState gameState, GameState /*previousGameState*/) {
    if (gameState != GameState::Menu) {
        _firstOpen = false;
        return;
    }
    if (engine::SceneObject* hint = TapToPlayPanel.get()) {
        hint->set_active(_firstOpen);
        PanelTextTrace::TextsBelow(*hint);
    }
    if (engine::UIText* caption = LevelText.get()) {
        caption->set_text("Level " + std::to_string(GameManager::instance().Progress.GUILevel()));
        PanelTextTrace::TextSet(*caption);
    }
}
