// TutorialManager: showing and hiding the first level's hint.
#include "gui/TutorialManager.h"

#include "board/Ball.h"
#include "board/LevelManager.h"
#include "core/Message.h"
#include "core/Messenger.h"
#include "engine/scene/scene_object.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "gui/PanelTextTrace.h"

// Shows the first level's hint when a state message reports play beginning, then polls each frame
// until the moving ball slides and hides it again. _stage links the two: the message handler sets
// it to 0, and the update does nothing in any other stage. Messages are listened for only between
// enable and disable.
void TutorialManager::on_enable() {
    Messenger<GameState, GameState>::AddListener(Message::PostGameStateChange,
                                                 Listener(this, &TutorialManager::OnGameStateChange));
}

void TutorialManager::on_disable() {
    Messenger<GameState, GameState>::RemoveListener(Message::PostGameStateChange,
                                                    Listener(this, &TutorialManager::OnGameStateChange));
}

void TutorialManager::OnGameStateChange(GameState gameState, GameState /*previousGameState*/) {
    if (gameState != GameState::Gameplay || GameManager::instance().Progress.Level != 0)
        return;
    // The first level's hint and its gesture show that level's swipe; the day's board is another.
    if (GameManager::instance().IsPlayingDaily())
        return;
    _stage = 0;
    if (engine::SceneObject* hint = L0P0.get()) {
        hint->set_active(true);
        PanelTextTrace::TextsBelow(*hint);
    }
}

void TutorialManager::on_update() {
    if (_stage != 0)
        return;
    // Between boards (one destroyed, the next not yet made) there is no ball to watch.
    const LevelManager* level = LevelManager::instance();
    const Ball* ball = level ? level->MovingBall.get() : nullptr;
    if (!ball || !ball->IsMoving())
        return;
    // Leaving stage 0 makes the hiding happen once per showing; later frames return at the top.
    _stage = -1;
    if (engine::SceneObject* hint = L0P0.get()) {
        hint->set_active(false);
        PanelTextTrace::TextsBelow(*hint);
    }
}
