// GUIToolsHud: keeping the HUD's tool texts up to date.
#include "gui/GUIToolsHud.h"

#include "board/LevelManager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_text.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "game/PlayerTools.h"
#include "gui/PanelTextTrace.h"

namespace {

void SetText(const engine::Ref<engine::UIText>& ref, const std::string& text) {
    engine::UIText* label = ref.get();
    if (!label || label->text() == text)
        return;
    label->set_text(text);
    PanelTextTrace::TextSet(*label);
}

void SetShown(const engine::Ref<engine::SceneObject>& ref, bool shown) {
    engine::SceneObject* object = ref.get();
    if (!object || object->active_self() == shown)
        return;
    object->set_active(shown);
    PanelTextTrace::TextsBelow(*object);
}

} // namespace

std::string GUIToolsHud::SwipesCaption(std::int32_t swipes, std::int32_t threeStars) {
    std::string caption = "Swipes " + std::to_string(swipes);
    if (threeStars > 0)
        caption += " \u00b7 \u2605\u2605\u2605 " + std::to_string(threeStars);
    return caption;
}

void GUIToolsHud::Refresh() {
    const GameManager& game = GameManager::instance();
    // The win card still belongs to the level just won: its count stays as the win left it.
    if (game.GameState() == GameState::GameOverWin)
        return;
    if (const LevelManager* level = game.CurrentLevel()) {
        SetText(GoalText, "Make " + std::to_string(level->LevelTarget));
        const std::int32_t threeStars = level->MovesForStars.empty() ? 0 : level->MovesForStars.front();
        SetText(SwipesText, SwipesCaption(level->SwipesMade(), threeStars));
    }
    const PlayerTools& tools = PlayerTools::instance();
    SetShown(DeadEnd, tools.DeadEndShown());
    SetText(HintText, tools.HintText());
    SetShown(HintPanel, !tools.HintText().empty() && !tools.DeadEndShown());
}
