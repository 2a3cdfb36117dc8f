// LevelNumberLabel: the level caption.
#include "gui/LevelNumberLabel.h"

#include <string>

#include "engine/ui/ui_text.h"
#include "game/GameManager.h"
#include "gui/PanelTextTrace.h"

void LevelNumberLabel::Refresh() {
    engine::UIText* text = Text.get();
    if (!text)
        return;
    const std::int32_t level = GameManager::instance().Progress.GUILevel();
    if (level == _shown)
        return;
    _shown = level;
    text->set_text("Level " + std::to_string(level));
    PanelTextTrace::TextSet(*text);
}
