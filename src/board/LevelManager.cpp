// LevelManager: board creation, swipe input and the moves queue, and the win check.
#include "board/LevelManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/AssetsConfiguration.h"
#include "board/Ball.h"
#include "board/BoardTrace.h"
#include "board/LevelTile.h"
#include "board/MaterialAnimator.h"
#include "core/GameplayConfiguration.h"
#include "core/Listener.h"
#include "core/Message.h"
#include "core/Messenger.h"
#include "engine/render/mesh_renderer.h"
#include "engine/run/input.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene_object.h"
#include "game/GameManager.h"
#include "level/LevelData.h"
#include "presentation/HapticsManager.h"
#include "util/MathHelper.h"

void LevelManager::on_create() {
    _instance = this;
    Subscribe();

    std::vector<std::int32_t> values;
    for (const Ball* ball : object().find_components_in_children<Ball>())
        values.push_back(ball->Value);
    LevelTarget = LevelTargetOf(values);

    SetColorTheme(AssetsConfiguration::instance().GetColorTheme(GameManager::instance().Progress.Level));

    if (Ball* ball = MovingBall.get())
        if (auto* renderer = ball->object().find_component_in_children<engine::MeshRenderer>())
            renderer->set_shared_material(AssetsConfiguration::instance().MovingBallMaterial);
}

void LevelManager::on_disable() {
    Unsubscribe();
}

void LevelManager::Subscribe() {
    if (_subscribed)
        return;
    Messenger<GameState, GameState>::AddListener(Message::PostGameStateChange,
                                                 Listener(this, &LevelManager::OnGameStateChange));
    Messenger<std::int32_t>::AddListener(Message::OnBallMerged, Listener(this, &LevelManager::CheckWinState));
    _subscribed = true;
}

void LevelManager::Unsubscribe() {
    // Removing a listener that is not there is a bus error; a board disabled twice must not raise it.
    if (!_subscribed)
        return;
    _subscribed = false;
    Messenger<GameState, GameState>::RemoveListener(Message::PostGameStateChange,
                                                    Listener(this, &LevelManager::OnGameStateChange));
    Messenger<std::int32_t>::RemoveListener(Message::OnBallMerged,
                                            Listener(this, &LevelManager::CheckWinState));
}

void LevelManager::OnGameStateChange(GameState state, GameState /*previousState*/) {
    if (state == GameState::PreGameplay) {
        // Only what was swiped for this start stays.
        const size_t keep = std::min(_forPlay, _movesQueue.size());
        _movesQueue.erase(_movesQueue.begin(), _movesQueue.end() - static_cast<std::ptrdiff_t>(keep));
        _forPlay = 0;
        _frontIsTurn = false;
    }
}

LevelManager::PressRecord LevelManager::Press() const {
    PressRecord record;
    record.press = _pressSeen;
    record.start = _inputStartPos;
    record.swipeActive = _swipeActive;
    record.forPlay.assign(_movesQueue.end() -
                              static_cast<std::ptrdiff_t>(std::min(_forPlay, _movesQueue.size())),
                          _movesQueue.end());
    return record;
}

void LevelManager::TakeOverPress(const PressRecord& record) {
    _pressSeen = record.press;
    _inputStartPos = record.start;
    _swipeActive = record.swipeActive;
    for (const engine::Vector3& direction : record.forPlay)
        if (_movesQueue.size() < MaxQueuedMoves)
            _movesQueue.push_back(direction);
    _forPlay = std::min(record.forPlay.size(), _movesQueue.size());
}

void LevelManager::Move(Ball& ball, engine::Vector3 direction, bool isSwipe) {
    const std::int32_t before = ball.SlidesThatMoved();
    ball.MoveInDirection(direction);
    if (isSwipe && ball.SlidesThatMoved() != before)
        ++_swipesMade;
}

void LevelManager::on_update() {
    const GameState state = GameManager::instance().GameState();
    // The frame between the press that starts a level and play beginning still reads the finger,
    // so a quick flick that started the level is kept for it instead of lost; so does the menu
    // while the level starts, or while the board that replaces this one is on its way.
    const GameManager& game = GameManager::instance();
    const bool menuBeforePlay =
        state == GameState::Menu && (game.IsChangingScreen() || game.IsLevelLoading());
    const bool starting = state == GameState::PreGameplay || menuBeforePlay;
    if (state != GameState::Gameplay && state != GameState::Menu && !starting)
        return;
    Ball* ball = MovingBall.get();

    // At most one waiting move a frame, and only once the ball may move again.
    if (ball && !starting && !_movesQueue.empty() && !ball->BlockInput()) {
        const engine::Vector3 direction = _movesQueue.front();
        _movesQueue.pop_front();
        const bool isSwipe = !_frontIsTurn;
        _frontIsTurn = false;
        Move(*ball, direction, isSwipe);
    }

    const engine::Input& input = engine::input();
    if (!input.pointer_held())
        return;
    // The press frame, or the first this board sees of a press that went down before it could.
    if (input.pointer_presses() != _pressSeen) {
        _pressSeen = input.pointer_presses();
        _inputStartPos = input.pointer_press_position();
        _swipeActive = true;
    }
    // While time stands still (the pause card is up) a swipe waits: the press keeps its start and
    // its one swipe for when time moves again, rather than sounding a move nobody sees.
    if (engine::time().time_scale() == 0.0f)
        return;
    const engine::Vector2 position = input.pointer_position();
    if (engine::Vector2::distance(_inputStartPos, position) <
            GameplayConfiguration::instance().SwipeMinDistance * engine::world().screen().density ||
        !_swipeActive)
        return;
    const engine::Vector3 direction = GetSwipeInputDir(_inputStartPos, position);
    _swipeActive = false;
    if (!ball)
        return;
    // Before play the swipe waits in the queue, emptied at PreGameplay, for the first frame of play.
    if (starting || ball->BlockInput()) {
        const bool queued = _movesQueue.size() < MaxQueuedMoves;
        if (queued)
            _movesQueue.push_back(direction);
        if (queued && menuBeforePlay)
            ++_forPlay;
        BoardTrace::Swipe(direction, queued ? "queued" : "dropped");
    } else {
        BoardTrace::Swipe(direction, "move");
        Move(*ball, direction, true);
    }
}

engine::Vector3 LevelManager::GetSwipeInputDir(engine::Vector2 startPos, engine::Vector2 endPos) {
    const engine::Vector3 d =
        MathHelper::DirectionTo({startPos.x, startPos.y, 0.0f}, {endPos.x, endPos.y, 0.0f});
    const float v = d.y;
    const float h = d.x;
    if (v >= 0.0f) {
        if (h >= 0.0f)
            return v > h ? engine::Vector3::forward() : engine::Vector3::right();
        return v > std::fabs(h) ? engine::Vector3::forward() : engine::Vector3::left();
    }
    if (h >= 0.0f)
        return std::fabs(v) > std::fabs(h) ? engine::Vector3::back() : engine::Vector3::right();
    return v < h ? engine::Vector3::back() : engine::Vector3::left();
}

void LevelManager::CheckWinState(std::int32_t ballValue) {
    if (ballValue != LevelTarget)
        return;
    HapticsManager::instance().PlayWinVibration();
    GameManager::instance().OnLevelWin();
}

void LevelManager::StopPlay() {
    ClearMoves();
    if (Ball* ball = MovingBall.get())
        ball->Halt();
}

void LevelManager::ClearAndAddNextMove(engine::Vector3 direction) {
    _movesQueue.clear();
    _movesQueue.push_back(direction);
    _frontIsTurn = true;
}

void LevelManager::SetColorTheme(const ColorThemeSO& currentColorTheme) {
    for (const engine::Ref<LevelTile>& tile : Tiles)
        if (LevelTile* t = tile.get())
            t->ApplyColorTheme(currentColorTheme);
    MaterialAnimator::instance().SetCurrentColorTheme(currentColorTheme);
}

void LevelManager::GetRenderers() {
    Tiles.clear();
    for (LevelTile* tile : object().find_components_in_children<LevelTile>())
        Tiles.emplace_back(tile);
}

bool LevelManager::MovingBallReaches(engine::Vector3 position, float distance) {
    if (GameManager::instance().GameState() != GameState::Gameplay)
        return false;
    LevelManager* level = instance();
    const Ball* ball = level ? level->MovingBall.get() : nullptr;
    return ball && engine::Vector3::distance(ball->transform().position(), position) < distance;
}
