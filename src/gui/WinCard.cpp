// WinCard: filling the card for the level just won, its delayed reveal, the stars and the coin count.
#include "gui/WinCard.h"

#include <algorithm>
#include <cmath>

#include "board/LevelManager.h"
#include "core/GameTrace.h"
#include "core/Listener.h"
#include "core/Message.h"
#include "core/Messenger.h"
#include "engine/math/vector.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "gui/PanelTextTrace.h"

namespace {

// The card grows from this much of its size as it fades in.
constexpr float CardStartScale = 0.86f;
// The least room, in canvas units, kept between the card (with its badge) and the screen's edges.
constexpr float FitMargin = 20.0f;
// A star pops past its size and settles, over this many seconds.
constexpr float StarPopTime = 0.28f;
constexpr float StarOvershoot = 0.3f;

constexpr engine::Color LitStar{1.0f, 0.78f, 0.22f, 1.0f};
constexpr engine::Color UnlitStar{0.30f, 0.33f, 0.52f, 1.0f};

void SetText(const engine::Ref<engine::UIText>& ref, const std::string& value) {
    engine::UIText* text = ref.get();
    if (!text || text->text() == value)
        return;
    text->set_text(value);
    PanelTextTrace::TextSet(*text);
}

void SetScale(engine::Transform* transform, float scale) {
    if (transform)
        transform->set_local_scale({scale, scale, 1.0f});
}

float Clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

// 0 before the pop, a rise past 1 and a settle back to exactly 1 at its end.
float PopScale(float t) {
    if (t <= 0.0f)
        return 0.0f;
    if (t >= StarPopTime)
        return 1.0f;
    const float u = t / StarPopTime;
    return u + StarOvershoot * std::sin(u * 3.14159265f);
}

} // namespace

int WinCard::StarsFor(std::int32_t swipes, const std::vector<std::int32_t>& movesForStars) {
    if (movesForStars.empty())
        return MaxStars;
    for (std::size_t i = 0; i < movesForStars.size(); ++i)
        if (swipes <= movesForStars[i])
            return std::max(MaxStars - static_cast<int>(i), 1);
    return 1;
}

void WinCard::on_enable() {
    Messenger<GameState, GameState>::AddListener(Message::PostGameStateChange,
                                                 Listener(this, &WinCard::OnGameStateChange));
}

void WinCard::on_disable() {
    Messenger<GameState, GameState>::RemoveListener(Message::PostGameStateChange,
                                                    Listener(this, &WinCard::OnGameStateChange));
}

void WinCard::OnGameStateChange(GameState state, GameState /*previous*/) {
    if (state == GameState::GameOverWin)
        return;
    // The card belongs to one win: it stops following the coins once the game moves on.
    _filledAt = -1.0;
    if (state == GameState::Gameplay) {
        const GameManager& game = GameManager::instance();
        _coinsAtStart = game.Progress.coins;
        _levelAtStart = game.PlayedGUILevel();
    }
}

void WinCard::Fill() {
    const LevelManager* level = GameManager::instance().CurrentLevel();
    _swipes = level ? level->SwipesMade() : 0;
    _stars = StarsFor(_swipes, level ? level->MovesForStars : std::vector<std::int32_t>{});
    _title = level && !level->Title.empty() ? level->Title : std::string("Nicely rolled");
    _filledAt = engine::time().unscaled_time();
    _coinsCounted = -1;
    if (GameTrace::Active())
        GameTrace::Emit(
            "win_card",
            {{"level", _levelAtStart}, {"title", _title}, {"swipes", _swipes}, {"stars", _stars}});

    SetText(Heading, _levelAtStart == 0 ? std::string("DAILY COMPLETE")
                                        : "LEVEL " + std::to_string(_levelAtStart) + " COMPLETE");
    SetText(Title, _title);
    SetText(Swipes, std::to_string(_swipes) + (_swipes == 1 ? " swipe" : " swipes"));
    for (int i = 0; i < MaxStars; ++i)
        if (engine::UIImage* star = Stars[static_cast<std::size_t>(i)].get())
            star->set_color(i < _stars ? LitStar : UnlitStar);
    ShowCoins(0);
    ShowReveal(0.0f);
    ShowStars(-1.0f);
}

std::int32_t WinCard::CoinsEarned() const {
    // Counted, not the total's rise: coins spent on hints during the try are not taken off the earnings.
    return std::max(0, GameManager::instance().CoinsThisTry());
}

double WinCard::SinceFill() const {
    return engine::time().unscaled_time() - _filledAt;
}

float WinCard::RevealAmount() const {
    if (_filledAt < 0.0)
        return 1.0f;
    return Clamp01((static_cast<float>(SinceFill()) - RevealDelay) / RevealTime);
}

void WinCard::on_update() {
    // Also while the card is hidden, so it is laid out for the screen before it shows.
    FitToCanvas();
    if (_filledAt < 0.0)
        return;
    const float since = static_cast<float>(SinceFill());
    ShowReveal(RevealAmount());
    ShowStars(since - RevealDelay - RevealTime * 0.5f);
    const float counting = since - RevealDelay - RevealTime;
    const std::int32_t due = counting < 0.0f ? 0 : static_cast<std::int32_t>(counting / CoinStep) + 1;
    ShowCoins(std::min(due, CoinsEarned()));
}

void WinCard::ShowReveal(float amount) {
    for (const engine::Ref<engine::CanvasGroup>& ref : Reveal)
        if (engine::CanvasGroup* group = ref.get())
            group->set_alpha(amount);
    // Eased out: quick at first, settling into place.
    const float eased = 1.0f - (1.0f - amount) * (1.0f - amount);
    _revealScale = CardStartScale + (1.0f - CardStartScale) * eased;
    SetScale(Card.get(), _fit * _revealScale);
}

void WinCard::FitToCanvas() {
    // The canvas follows the screen: with the screen as it was, the fit is as it was.
    const engine::Screen& screen = engine::world().screen();
    if (screen.width == _fittedScreen.width && screen.height == _fittedScreen.height)
        return;
    const engine::Transform* card = Card.get();
    auto* rect = card ? card->object().find_component<engine::RectTransform>() : nullptr;
    const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas)
        return;
    _fittedScreen = screen;
    _fit = FitScale(canvas->size().y);
    rect->set_anchored_position({0.0f, FitOffset(canvas->size().y, _fit)});
    SetScale(Card.get(), _fit * _revealScale);
}

float WinCard::FitScale(float canvasHeight) const {
    const float whole = CardHeight + BadgeOverhang;
    return whole > 0.0f ? std::min(1.0f, (canvasHeight - 2.0f * FitMargin) / whole) : 1.0f;
}

float WinCard::FitOffset(float canvasHeight, float fit) const {
    // Down by what the badge would overrun at the top; never up.
    const float room = canvasHeight * 0.5f - FitMargin;
    return std::min(0.0f, room - (CardHeight * 0.5f + BadgeOverhang) * fit);
}

void WinCard::ShowStars(float sinceFirst) {
    for (int i = 0; i < MaxStars; ++i)
        if (engine::UIImage* star = Stars[static_cast<std::size_t>(i)].get())
            SetScale(&star->object().transform(), PopScale(sinceFirst - static_cast<float>(i) * StarStep));
}

void WinCard::ShowCoins(std::int32_t counted) {
    if (counted == _coinsCounted)
        return;
    _coinsCounted = counted;
    SetText(Coins, "+" + std::to_string(counted));
}
