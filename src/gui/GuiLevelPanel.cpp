// GuiLevelPanel: the subscription made at creation and dropped when disabled.
#include "gui/GuiLevelPanel.h"

#include "core/Message.h"
#include "core/Messenger.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "game/GameState.h"

// Holds a subscription to finished game state changes from creation until the first disable; the
// handler ignores both states, so the panel shows no reaction.
void GuiLevelPanel::on_create() {
    _group = object().find_component<engine::CanvasGroup>();
    Messenger<GameState, GameState>::AddListener(Message::PostGameStateChange,
                                                 Listener(this, &GuiLevelPanel::OnGameStateChange));
    _subscribed = true;
}

void GuiLevelPanel::on_disable() {
    if (!_subscribed)
        return;
    _subscribed = false;
    // Removal builds the same object and method pair as on_create, so the two must change
    // together.
    Messenger<GameState, GameState>::RemoveListener(Message::PostGameStateChange,
                                                    Listener(this, &GuiLevelPanel::OnGameStateChange));
}
