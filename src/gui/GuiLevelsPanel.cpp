// GuiLevelsPanel: opening, filling and closing the grid, and playing a level from it.
#include "gui/GuiLevelsPanel.h"

#include <algorithm>

#include "core/GameTrace.h"
#include "core/LevelsConfiguration.h"
#include "engine/run/input.h"
#include "engine/run/world.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_text.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "game/PlayerTools.h"
#include "gui/PanelTextTrace.h"

namespace {

// Fills the grid of level cells from the player's progress and star records, and starts the level
// whose cell is chosen. Open works only in the Menu state and refills the cells before the overlay
// shows, so each opening reflects the current records. The overlay's own active flag is the sole
// open or closed state, and Choose and on_update both test it first. Levels count from zero in
// Choose and PlayLevel, but from one in the star records and the trace.
void SetText(const engine::Ref<engine::UIText>& ref, const std::string& text) {
    if (engine::UIText* label = ref.get(); label && label->text() != text) {
        label->set_text(text);
        PanelTextTrace::TextSet(*label);
    }
}

} // namespace

std::int32_t GuiLevelsPanel::LevelsReached() {
    const auto count = static_cast<std::int32_t>(LevelsConfiguration::instance().AllLevelsReferences.size());
    // With 10 levels in the list, a Level of 3 gives 4, and 9 or more gives 10, so the result
    // cannot exceed the list; an empty list gives 0.
    const std::int32_t level = GameManager::instance().Progress.Level;
    // Past the end of the list every level has been played once.
    return level >= count - 1 ? count : level + 1;
}

std::string GuiLevelsPanel::StarsCaption(std::int32_t stars) {
    std::string caption;
    for (std::int32_t i = 0; i < 3; ++i)
        caption += i < stars ? "\u2605" : "\u2606";
    return caption;
}

bool GuiLevelsPanel::IsOpen() const {
    const engine::SceneObject* overlay = Overlay.get();
    return overlay && overlay->active_self();
}

void GuiLevelsPanel::Open() {
    engine::SceneObject* overlay = Overlay.get();
    if (!overlay || GameManager::instance().GameState() != GameState::Menu)
        return;
    Fill();
    overlay->set_active(true);
    PanelTextTrace::TextsBelow(*overlay);
}

void GuiLevelsPanel::Close() {
    if (engine::SceneObject* overlay = Overlay.get(); overlay && overlay->active_self()) {
        overlay->set_active(false);
        PanelTextTrace::TextsBelow(*overlay);
    }
}

void GuiLevelsPanel::Fill() {
    const std::int32_t reached = LevelsReached();
    const StarsRecord& stars = PlayerTools::instance().Stars();
    for (std::size_t i = 0; i < Cells.size(); ++i) {
        const Cell& cell = Cells[i];
        const auto number = static_cast<std::int32_t>(i) + 1;
        if (engine::SceneObject* root = cell.Root.get())
            root->set_active(number <= reached);
        // Cells of levels not reached are filled too, though hidden; without a record a cell gets
        // three hollow stars and an empty swipes text.
        const std::optional<LevelBest> best = stars.Best(number);
        SetText(cell.Stars, StarsCaption(best ? best->Stars : 0));
        SetText(cell.Swipes,
                best ? std::to_string(best->Swipes) + (best->Swipes == 1 ? " swipe" : " swipes") : "");
    }
}

void GuiLevelsPanel::Choose(std::int32_t index) {
    if (!IsOpen() || index < 0 || index >= LevelsReached())
        return;
    // Closing makes IsOpen false, so another press on a cell is ignored until the grid opens
    // again.
    Close();
    if (GameTrace::Active())
        GameTrace::Emit("level_select", {{"level", index + 1}});
    GameManager::instance().PlayLevel(index);
}

void GuiLevelsPanel::on_update() {
    if (!IsOpen())
        return;
    // The grid belongs to the title screen; the back key closes it as it would any card.
    if (GameManager::instance().GameState() != GameState::Menu || engine::input().back_went_down())
        Close();
}
