// GameManager: state changes, level outcomes, coins and saving.
#include "game/GameManager.h"

#include <cmath>
#include <limits>
#include <string>

#include "board/CoinController.h"
#include "board/LevelManager.h"
#include "core/CalendarTime.h"
#include "core/GameTrace.h"
#include "core/Message.h"
#include "core/Messenger.h"
#include "core/PlayerProgressHelper.h"
#include "core/TimeManager.h"
#include "engine/run/log.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/services/analytics.h"
#include "game/GameReports.h"
#include "gui/GUIGameplayPanel.h"
#include "gui/GUISystem.h"
#include "presentation/AudioManager.h"

namespace {

// Coin totals stop at the ends of their 32-bit range instead of wrapping round.
std::int32_t SaturatingAdd(std::int32_t total, std::int64_t amount) {
    const std::int64_t sum = static_cast<std::int64_t>(total) + amount;
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

// The bonus as a whole number of coins; a product too large for the total (or not a number)
// cannot be represented and counts as the nearest end of the range, or nothing.
std::int64_t BonusCoins(std::int32_t coinsThisLevel, float multiplier) {
    const float bonus = std::ceil(static_cast<float>(coinsThisLevel) * multiplier);
    if (std::isnan(bonus))
        return 0;
    constexpr float limit = 4294967296.0f; // 2^32, beyond any sum of two 32-bit totals
    if (bonus >= limit)
        return static_cast<std::int64_t>(limit);
    if (bonus <= -limit)
        return -static_cast<std::int64_t>(limit);
    return static_cast<std::int64_t>(bonus);
}

} // namespace

void GameManager::on_create() {
    // A second manager (say, from a scene loaded later) gives way to the one already running.
    if (&GameManager::instance() != this)
        engine::scene().destroy(object());
    Progress = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    Progress.appQuitDateTime = CalendarTime::FromMinutes(Progress.appQuitTime);
    engine::time().set_target_frame_rate(60);
    object().set_survives_scene_loads(true);
}

void GameManager::on_start() {
    // Written straight into the field, so the first change reads Menu to Menu.
    _gameState = ::GameState::Menu;
    SetGameState(::GameState::Menu);
    LoadLevel(CurrentLevelIndex());
}

void GameManager::SetGameState(::GameState value) {
    _previousGameState = _gameState;
    // Traced as the change begins, so the panels and effects it sets off follow it in the trace.
    GameTrace::Emit("state", {{"from", GameStateName(_gameState)}, {"to", GameStateName(value)}});
    static const MessengerEvent preChange(Message::PreGameStateChange);
    static const MessengerEvent postChange(Message::PostGameStateChange);
    Messenger<::GameState, ::GameState>::Broadcast(preChange, value, _gameState);
    _gameState = value;
    Messenger<::GameState, ::GameState>::Broadcast(postChange, value, _previousGameState);
    // Read after the broadcasts: a listener may have changed the state meanwhile.
    const std::string from = GameStateName(_previousGameState);
    const std::string to = GameStateName(_gameState);
    engine::log_info("GameManager state change from " + from + " to " + to);
}

// The pause pressed in the frame the last slide ends: the end card takes the pause card's place, so
// this is a way out of the pause, and time runs again as every other way out makes it. Else the
// next level would wait under stopped time with nothing on screen to start it.
void GameManager::LeavePauseForLevelEnd() {
    if (const GUISystem* system = GUISystem::instance(); system && system->IsOnScreen(PanelNameID::Pause))
        TimeManager::instance().SetTimeScale(1.0f, 0.0f);
}

void GameManager::OnLevelWin() {
    LeavePauseForLevelEnd();
    SetGameState(::GameState::GameOverWin);
    AudioManager::instance().PlaySfxOneShot(Sound::Win);
    engine::world().analytics().send(GameFinishedReport(true, 1, PlayedLevelText()));
    // A level played again is rated (by whoever heard the state change) but moves nobody on.
    if (!IsReplaying())
        Progress.CountWin();
    UpdateProgress();
}

void GameManager::OnLevelLose() {
    LeavePauseForLevelEnd();
    SetGameState(::GameState::GameOverLose);
    AudioManager::instance().PlaySfxOneShot(Sound::Lose);
    engine::world().analytics().send(GameFinishedReport(false, 0, PlayedLevelText()));
    UpdateProgress();
}

bool GameManager::ResumeAfterLoss() {
    if (_gameState != ::GameState::GameOverLose || !currentLevel)
        return false;
    engine::world().analytics().send(GameStartedReport(PlayedLevelText()));
    SetGameState(::GameState::Gameplay);
    return true;
}

void GameManager::OnPostGameplay() {
    SetGameState(::GameState::PostGameplay);
}

void GameManager::AddCoins(std::int32_t coins) {
    Progress.coins = SaturatingAdd(Progress.coins, coins);
    GameTrace::Emit("coin", {{"total", Progress.coins}});
    GUIGameplayPanel::instance().OnCoinsUpdated();
    _coinsThisLvl = SaturatingAdd(_coinsThisLvl, coins);
    _coinsThisTry = SaturatingAdd(_coinsThisTry, coins);
}

void GameManager::PutBackCoinsThisTry(std::int32_t coins) {
    const std::int64_t change = static_cast<std::int64_t>(coins) - _coinsThisTry;
    if (change == 0)
        return;
    const std::int32_t before = Progress.coins;
    Progress.coins = SaturatingAdd(Progress.coins, change);
    if (Progress.coins < before)
        _coinsSpentOrUndone += before - Progress.coins;
    _coinsThisLvl = SaturatingAdd(_coinsThisLvl, change);
    _coinsThisTry = coins;
    GUIGameplayPanel::instance().OnCoinsUpdated();
}

std::int32_t GameManager::CoinsOnTheWay() const {
    const LevelManager* level = currentLevel.get();
    if (!level)
        return 0;
    // A coin leaves the board (destroyed) as it is counted, so the collected ones still there are
    // the ones flying.
    std::int32_t flying = 0;
    for (const CoinController* coin : level->object().find_components_in_children<CoinController>(true))
        if (coin->Collected() && !coin->destroyed() && !coin->object().destroyed())
            flying = SaturatingAdd(flying, 1);
    return flying;
}

PlayerProgress GameManager::RecordToSave() const {
    PlayerProgress record = Progress;
    record.coins = SaturatingAdd(record.coins, CoinsOnTheWay());
    return record;
}

void GameManager::AddBonusCoins(float multiplier) {
    Progress.coins = SaturatingAdd(Progress.coins, BonusCoins(_coinsThisLvl, multiplier));
    GUIGameplayPanel::instance().OnCoinsUpdated();
    _coinsThisLvl = 0;
}

bool GameManager::SpendCoins(std::int32_t coins) {
    const std::int64_t left = static_cast<std::int64_t>(Progress.coins) - coins;
    if (left < 0)
        return false;
    _coinsSpentOrUndone += Progress.coins - left;
    Progress.coins = SaturatingAdd(0, left);
    // The counter on screen must not go on showing coins that were spent.
    GUIGameplayPanel::instance().OnCoinsUpdated();
    return true;
}

void GameManager::UpdateProgress() {
    // A failed write is logged by the helper and leaves the previous file whole.
    PlayerProgressHelper::SavePlayerProgress(RecordToSave());
}

void GameManager::on_application_pause(bool paused) {
    if (paused)
        SaveOnLeaving();
}

void GameManager::on_application_quit() {
    SaveOnLeaving();
}

void GameManager::SaveOnLeaving() {
    Progress.appQuitTime = CalendarTime::ToMinutes(CalendarTime::Now());
    UpdateProgress();
}
