// TutorialManager: the hint on the first level, shown when play begins and hidden at the ball's
// first slide.
#pragma once

#include <cstdint>

#include "core/SingletonBehaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
}
enum class GameState : std::int32_t;

// Every entry into Gameplay at level index 0 shows the hint again (a restart of that level
// included); no state change hides it, only the moving ball's first slide.
class TutorialManager : public SingletonBehaviour<TutorialManager> {
public:
    // The hint shown on the first level.
    engine::Ref<engine::SceneObject> L0P0;

    // -1: no hint on screen; 0: hint shown, waiting for the first slide.
    std::int32_t Stage() const { return _stage; }

protected:
    void on_enable() override;
    void on_disable() override;
    void on_update() override;

private:
    void OnGameStateChange(GameState gameState, GameState previousGameState);

    std::int32_t _stage = -1;
};
