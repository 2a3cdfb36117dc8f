// GUIGameplayPanel: the gameplay heads-up display (coin counter).
#pragma once

#include <string>

#include "core/SingletonBehaviour.h"

// So far only what the game flow needs: the coin counter's text, refreshed whenever the coin
// total changes. The label that shows it, the coin icon and the move counter come with the HUD.
class GUIGameplayPanel : public SingletonBehaviour<GUIGameplayPanel> {
public:
    // Told by GameManager after every change of the coin total.
    void OnCoinsUpdated();

    // The counter's text: the player's coin total in decimal, no grouping.
    const std::string& CoinsCountText() const { return _coinsText; }

private:
    std::string _coinsText;
};
