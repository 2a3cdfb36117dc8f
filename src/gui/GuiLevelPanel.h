// GuiLevelPanel: the level panel's references (caption, progress bar, event text, level animation);
// it only listens to state changes and changes nothing.
#pragma once

#include <cstdint>

#include "core/SingletonBehaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class CanvasGroup;
class SceneObject;
class UIImage;
class UIText;
} // namespace engine
enum class GameState : std::int32_t;

class GuiLevelPanel : public SingletonBehaviour<GuiLevelPanel> {
public:
    engine::Ref<engine::UIText> LevelText;
    engine::Ref<engine::UIImage> XpProgressBar;
    engine::Ref<engine::UIText> EventXpText;
    engine::Ref<engine::SceneObject> LvlAnim;

protected:
    void on_create() override;
    void on_disable() override;

private:
    void OnGameStateChange(GameState gameState, GameState previousGameState) {
        (void)gameState;
        (void)previousGameState;
    }

    engine::Ref<engine::CanvasGroup> _group;
    // Subscribed at creation only, so a second disable has nothing to take back.
    bool _subscribed = false;
};
