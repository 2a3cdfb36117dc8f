// GUIToolsHud: the HUD's goal, swipes and par, the dead-end warning and the hint's words.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class RectTransform;
class SceneObject;
class UIText;
} // namespace engine

// Follows the board in play and the player's tools once a frame, writing a text only when what it
// shows changes: "Make N" (the level's target), "Swipes N" and the level's three-star line beside
// it, the warning when the board can no longer be won, and the hint's words. The warning and the hint
// are laid out in a band beside the board as they come up (ToolsLayout), never over it.
class GUIToolsHud : public engine::Behaviour {
public:
    engine::Ref<engine::UIText> GoalText;
    engine::Ref<engine::UIText> SwipesText;
    // Shown while the board can no longer be won: its words and its Restart button.
    engine::Ref<engine::SceneObject> DeadEnd;
    engine::Ref<engine::RectTransform> DeadEndWords;
    engine::Ref<engine::RectTransform> DeadEndRestart;
    // Shown while there is a hint to read, its words in HintText.
    engine::Ref<engine::SceneObject> HintPanel;
    engine::Ref<engine::UIText> HintText;

    // "Swipes 3 · ★★★ 5": the swipes so far and, for a level with a Stars line, the most for three stars.
    static std::string SwipesCaption(std::int32_t swipes, std::int32_t threeStars);

    // Places the warning and the hint for the board now framed on this screen.
    void LayOut();

protected:
    void on_enable() override { Refresh(); }
    void on_update() override { Refresh(); }

private:
    void Refresh();

    // The screen the warning and the hint were last laid out for, and whether either was up then.
    int _laidOutWidth = 0;
    int _laidOutHeight = 0;
    bool _wasUp = false;
};
