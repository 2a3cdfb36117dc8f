// GUIGameplayPanel: the coin counter.
#include "gui/GUIGameplayPanel.h"

#include "game/GameManager.h"

void GUIGameplayPanel::OnCoinsUpdated() {
    _coinsText = std::to_string(GameManager::instance().Progress.coins);
}
