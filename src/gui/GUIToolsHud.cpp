// GUIToolsHud: keeping the HUD's tool texts up to date.
#include "gui/GUIToolsHud.h"

#include "board/LevelManager.h"
#include "engine/render/screen.h"
#include "engine/run/world.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "game/PlayerTools.h"
#include "gui/GuiMenuPanel.h"
#include "gui/PanelTextTrace.h"
#include "gui/ToolsLayout.h"

namespace {

// Brings the HUD's texts, dead-end warning and hint in line with the current level and
// PlayerTools. Refresh may be called repeatedly: SetText and SetShown touch and trace only what
// differs. When the warning or hint comes up, or the screen size changes under it, LayOut converts
// the board's rectangle to canvas units, asks ToolsLayout for places and applies them with Put and
// Pin. The size last laid out and _wasUp carry over between calls to decide that.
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

engine::RectTransform* RectOf(const engine::Ref<engine::SceneObject>& ref) {
    engine::SceneObject* object = ref.get();
    return object ? object->find_component<engine::RectTransform>() : nullptr;
}

// The anchor is the parent's (0, 0) corner and the pivot the middle, so the position is that of
// the part's centre, and scaling leaves the centre where it is.
void Put(engine::RectTransform* rect, const ToolsLayout::Place& at, engine::Vector2 size) {
    if (!rect)
        return;
    rect->set_anchor({0.0f, 0.0f});
    rect->set_pivot({0.5f, 0.5f});
    rect->set_size_delta(size);
    rect->set_anchored_position(at.Centre);
    rect->transform().set_local_scale({at.Scale, at.Scale, 1.0f});
}

// A part of the warning, anchored (with its pivot) at `anchor` of the warning, `offset` from there.
void Pin(engine::RectTransform* rect, engine::Vector2 anchor, engine::Vector2 offset) {
    if (!rect)
        return;
    rect->set_anchor(anchor);
    rect->set_pivot(anchor);
    rect->set_anchored_position(offset);
}

} // namespace

// Swipes 4 with threeStars 6 gives "Swipes 4 · ★★★ 6"; a threeStars of 0 or less leaves just
// "Swipes 4".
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
    // Without a current level both texts keep their last wording, and the tools below are still
    // refreshed.
    if (const LevelManager* level = game.CurrentLevel()) {
        SetText(GoalText, "Make " + std::to_string(level->LevelTarget));
        // The first entry is the count shown beside the three stars; an empty list gives 0, which
        // drops that part of the caption.
        const std::int32_t threeStars = level->MovesForStars.empty() ? 0 : level->MovesForStars.front();
        SetText(SwipesText, SwipesCaption(level->SwipesMade(), threeStars));
    }
    const PlayerTools& tools = PlayerTools::instance();
    // The dead-end warning wins: while it is shown the hint panel stays hidden, even with a hint
    // text set.
    const bool hintShown = !tools.HintText().empty() && !tools.DeadEndShown();
    // Laid out as either comes up, and again if the screen changes under it: the board is framed anew
    // for each level and each screen.
    const bool up = tools.DeadEndShown() || hintShown;
    const engine::Screen& screen = engine::world().screen();
    if (up && (!_wasUp || screen.width != _laidOutWidth || screen.height != _laidOutHeight))
        LayOut();
    // Updated after the test above, which needs the value of the previous refresh. It drops to
    // false once both are gone, so the next appearance is laid out again even on an unchanged
    // screen.
    _wasUp = up;
    SetShown(DeadEnd, tools.DeadEndShown());
    // Written before the panel is switched on, so it comes up with the new wording.
    SetText(HintText, tools.HintText());
    SetShown(HintPanel, hintShown);
}

void GUIToolsHud::LayOut() {
    engine::RectTransform* deadEnd = RectOf(DeadEnd);
    const engine::Canvas* canvas = deadEnd ? deadEnd->canvas() : nullptr;
    const engine::Rect pixels = GuiMenuPanel::BoardOnScreen();
    // The canvas is reached through the warning's rectangle, so without that object the hint is
    // not placed either. With no board width there is nothing to lay out around.
    if (!canvas || pixels.width <= 0.0f)
        return;
    const engine::Screen& screen = engine::world().screen();
    // Recorded only past the return above, so a changed screen size that could not be laid out yet
    // is tried again at the next refresh with either part up.
    _laidOutWidth = screen.width;
    _laidOutHeight = screen.height;
    const float k = canvas->scale_factor();
    // From pixels to canvas units: at a scale factor of 2, a board 800 pixels wide at x 100
    // becomes 400 wide at x 50.
    const engine::Rect board{pixels.x / k, pixels.y / k, pixels.width / k, pixels.height / k};
    const ToolsLayout layout = ToolsLayout::For(canvas->size(), board);
    const bool tall = layout.DeadEnd.Tall;
    Put(deadEnd, layout.DeadEnd, tall ? ToolsLayout::TallDeadEnd : ToolsLayout::WideDeadEnd);
    // Tall puts the words and the restart control at opposite ends of the height, wide at opposite
    // ends of the width. Each offset points inward from its edge: negative at anchor 1, positive
    // at anchor 0.
    if (tall) {
        Pin(DeadEndWords.get(), {0.5f, 1.0f}, {0.0f, -25.0f});
        Pin(DeadEndRestart.get(), {0.5f, 0.0f}, {0.0f, 25.0f});
    } else {
        Pin(DeadEndWords.get(), {0.0f, 0.5f}, {30.0f, 0.0f});
        Pin(DeadEndRestart.get(), {1.0f, 0.5f}, {-20.0f, 0.0f});
    }
    // The hint follows its own Tall flag, which may differ from the warning's.
    Put(RectOf(HintPanel), layout.Hint, layout.Hint.Tall ? ToolsLayout::TallHint : ToolsLayout::WideHint);
}
