// LevelNumberLabel: the level caption.
#include "gui/LevelNumberLabel.h"

#include <string>

#include "engine/ui/ui_text.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "gui/PanelTextTrace.h"

void LevelNumberLabel::Refresh() {
    engine::UIText* text = Text.get();
    if (!text)
        return;
    const GameManager& game = GameManager::instance();
    // A win moves the player on at once; the HUD goes on naming the level just won while its card
    // is up, and catches up once the game leaves the card.
    if (_shown >= 0 && game.GameState() == GameState::GameOverWin)
        return;
    const std::int32_t level = game.PlayedGUILevel();
    if (level == _shown)
        return;
    _shown = level;
    // The day's board is no level of the list: it is named as the title screen's button names it.
    text->set_text(level == 0 ? std::string("Daily") : "Level " + std::to_string(level));
    PanelTextTrace::TextSet(*text);
}
