// WinCard: the win panel's content: the level's title, the swipes it took, its stars and the coins
// it earned, revealed once the winning merge has been seen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/screen.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class CanvasGroup;
class Transform;
class UIImage;
class UIText;
} // namespace engine
enum class GameState : std::int32_t;

// Sits on the win panel's root, which stays active. The panel itself opens at once; the card's
// own groups (the dim and the card) stay transparent for RevealDelay seconds of unscaled time, so
// the merge that won is seen before anything covers it, and then fade in over RevealTime. The
// stars pop in one after another and the coins earned count up from 0, one every CoinStep
// seconds, following the coins still flying to the counter when the card came.
//
// What the card shows is taken when the panel's show begins (Fill): the level's title (or
// "Level N" when it has none), the player's swipes on the board, and the rating those swipes
// earn against the level's Stars line. Coins earned count from the coin total when play began.
class WinCard : public engine::Behaviour {
public:
    static constexpr float RevealDelay = 0.8f;
    static constexpr float RevealTime = 0.35f;
    static constexpr float StarStep = 0.18f;
    static constexpr float CoinStep = 0.12f;
    static constexpr int MaxStars = 3;

    // Faded in together after the delay.
    std::vector<engine::Ref<engine::CanvasGroup>> Reveal;
    // Grows from a little smaller as it fades in.
    engine::Ref<engine::Transform> Card;
    // The card's height, and how far its badge stands above its top edge, in canvas units: on a
    // screen too short for both (landscape) the card is drawn smaller and lower to stay whole.
    float CardHeight = 0.0f;
    float BadgeOverhang = 0.0f;
    engine::Ref<engine::UIText> Heading;
    engine::Ref<engine::UIText> Title;
    engine::Ref<engine::UIText> Swipes;
    engine::Ref<engine::UIText> Coins;
    std::array<engine::Ref<engine::UIImage>, MaxStars> Stars;

    // For the panel's show: reads the level just won and resets the reveal.
    void Fill();

    // 1 to 3: 3 for at most the first count of `movesForStars`, 2 for at most the second, else 1;
    // a level without counts rates 3.
    static int StarsFor(std::int32_t swipes, const std::vector<std::int32_t>& movesForStars);

    int StarsShown() const { return _stars; }
    std::int32_t SwipesShown() const { return _swipes; }
    const std::string& TitleShown() const { return _title; }
    // The coins the level has earned so far, and what the card's count has reached.
    std::int32_t CoinsEarned() const;
    std::int32_t CoinsCounted() const { return _coinsCounted; }
    // 0 until the reveal begins, 1 once it is whole.
    float RevealAmount() const;

protected:
    void on_enable() override;
    void on_disable() override;
    void on_update() override;

private:
    void OnGameStateChange(GameState state, GameState previous);
    void ShowReveal(float amount);
    // The scale at which the card and its badge fit the canvas's height, and the offset that keeps
    // them inside it; 1 and none wherever the card fits as designed.
    void FitToCanvas();
    float FitScale(float canvasHeight) const;
    float FitOffset(float canvasHeight, float fit) const;
    void ShowStars(float sinceReveal);
    void ShowCoins(std::int32_t counted);
    double SinceFill() const;

    std::int32_t _coinsAtStart = 0;
    std::int32_t _levelAtStart = 1;
    std::int32_t _coinsCounted = -1;
    std::int32_t _swipes = 0;
    int _stars = MaxStars;
    std::string _title;
    double _filledAt = -1.0;
    float _revealScale = 1.0f;
    float _fit = 1.0f;
    engine::Screen _fittedScreen{0, 0}; // the screen `_fit` was worked out for
};
