// GUIGameplayPanel: the gameplay heads-up display: the coin counter and the world point under the
// coin icon that collected coins fly to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/SingletonBehaviour.h"
#include "engine/math/vector.h"
#include "engine/scene/ref.h"

namespace engine {
class RectTransform;
class SceneObject;
class UIText;
} // namespace engine
enum class GameState : std::int32_t;

// The star rating is fixed at three and the move count stays 0: neither is shown.
class GUIGameplayPanel : public SingletonBehaviour<GUIGameplayPanel> {
public:
    // The label that shows the coin total.
    engine::Ref<engine::UIText> CoinsCountLabel;
    // The HUD's coin icon; its place on the screen aims the collected coins.
    engine::Ref<engine::RectTransform> CoinIcon;
    std::vector<engine::Ref<engine::SceneObject>> Stars;

    // For an event list of the panel: refreshes the coin total.
    void OnShow() { RefreshCoins(); }
    // Told by GameManager after every change of the coin total.
    void OnCoinsUpdated() { RefreshCoins(); }
    // Told by the moving ball at the start of each slide; nothing is counted.
    void OnMoveMade() {}
    float GetStars() const { return 3.0f; }
    std::int32_t MovesMade() const { return _movesMade; }

    // The point on the "Floor" layer under the coin icon, seen from the main camera; the zero vector
    // when no floor lies there (or there is no camera or icon). Only x and z are meant to be used.
    engine::Vector3 GetCoinPanelPos() const;

    // The counter's text: the player's coin total in decimal, no grouping.
    const std::string& CoinsCountText() const { return _coinsText; }

protected:
    void on_enable() override;
    void on_destroy() override;

private:
    void RefreshCoins();
    void OnGamesStateChanged(GameState state, GameState previous);

    std::string _coinsText;
    std::int32_t _movesMade = 0;
    // Each enable subscribes once more; destruction takes every one of them back, so the bus never
    // keeps a listener pointing at a destroyed panel.
    int _subscriptions = 0;
};
