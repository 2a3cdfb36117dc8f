// PlayerTools: the rest watch, undo, the dead-end warning, hints and the stars kept.
#include "game/PlayerTools.h"

#include <string>

#include "board/AssetsConfiguration.h"
#include "board/Ball.h"
#include "board/BoardState.h"
#include "board/BoardTrace.h"
#include "board/LevelManager.h"
#include "board/LevelTemplate.h"
#include "core/GameTrace.h"
#include "core/GameplayConfiguration.h"
#include "core/Listener.h"
#include "core/Message.h"
#include "core/Messenger.h"
#include "engine/io/preference_store.h"
#include "engine/render/mesh_renderer.h"
#include "engine/run/input.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/DailyBoard.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "gui/WinCard.h"
#include "level/LevelGridModel.h"
#include "looks/MeshLooks.h"

namespace {

bool BallAtRest(const Ball& ball) {
    return !ball.IsMoving() && !ball.BlockInput();
}

// U or Backspace, the desktop's undo, as the HUD's button.
bool UndoKeyWentDown() {
    const engine::Input& input = engine::input();
    return input.key_went_down(engine::Key::u) || input.key_went_down(engine::Key::backspace);
}

} // namespace

void PlayerTools::on_create() {
    const LevelStarsFile::Loaded loaded = LevelStarsFile::Read(engine::world().data_folder());
    _stars = loaded.Record;
    _starsWritable = loaded.Writable;
}

void PlayerTools::on_enable() {
    if (_subscribed)
        return;
    _subscribed = true;
    Messenger<GameState, GameState>::AddListener(Message::PostGameStateChange,
                                                 Listener(this, &PlayerTools::OnGameStateChange));
}

void PlayerTools::on_disable() {
    if (!_subscribed)
        return;
    _subscribed = false;
    Messenger<GameState, GameState>::RemoveListener(Message::PostGameStateChange,
                                                    Listener(this, &PlayerTools::OnGameStateChange));
}

void PlayerTools::OnGameStateChange(GameState state, GameState /*previous*/) {
    if (state == GameState::GameOverWin)
        RecordWin();
    if (state == GameState::Gameplay && _board.get() != GameManager::instance().CurrentLevel())
        BeginTry(GameManager::instance().CurrentLevel());
    if (state == GameState::PreGameplay)
        BeginTry(GameManager::instance().CurrentLevel());
    if (state != GameState::Gameplay && state != GameState::Pause) {
        ShowDeadEnd(false, 0);
        ShowHint("");
        HideArrow();
    }
}

void PlayerTools::BeginTry(LevelManager* level) {
    _board = level;
    _model = level && level->Data ? std::make_shared<const LevelGridModel>(*level->Data) : nullptr;
    _history.clear();
    _rest.reset();
    _outlook.reset();
    _wasMoving = false;
    _undoWanted = false;
    _hintsThisTry = 0;
    ShowDeadEnd(false, 0);
    ShowHint("");
    HideArrow();
}

void PlayerTools::on_update() {
    GameManager& game = GameManager::instance();
    if (game.GameState() == GameState::GameOverLose && UndoKeyWentDown())
        UndoLoss();
    if (game.GameState() != GameState::Gameplay)
        return;
    LevelManager* level = game.CurrentLevel();
    if (level != _board.get())
        BeginTry(level);
    Ball* ball = level ? level->MovingBall.get() : nullptr;
    if (!ball)
        return;
    const bool moving = !BallAtRest(*ball);
    if (moving && !_wasMoving) {
        // A swipe set the ball off: the rest it left is the one undo goes back to.
        if (_rest)
            _history.push_back(*_rest);
        _rest.reset();
        _outlook.reset();
        ShowHint("");
        HideArrow();
    }
    _wasMoving = moving;
    if (moving)
        return;
    if (!_rest)
        OnRest(*level);
    // Under the pause card time stands still and the board waits; so does an undo.
    if (engine::time().time_scale() == 0.0f)
        return;
    if (_undoWanted || UndoKeyWentDown()) {
        _undoWanted = false;
        UndoNow(*level);
    }
}

void PlayerTools::OnRest(LevelManager& level) {
    _rest = BoardState::Take(level);
    _outlook.reset();
    // A swipe that left the board as it was (the ball against a wall already) is nothing to undo.
    if (_rest && !_history.empty() && _history.back() == *_rest)
        _history.pop_back();
    if (!WarningOn() || _deadEndShown)
        return;
    if (Outlook().Prospect == BoardProspect::Lost)
        ShowDeadEnd(true, level.SwipesMade());
}

const BoardOutlook& PlayerTools::Outlook() {
    if (!_outlook) {
        _outlook = BoardOutlook{};
        if (_model && _rest)
            _outlook = LookAhead(*_model, *_rest);
    }
    return *_outlook;
}

void PlayerTools::Undo() {
    GameManager& game = GameManager::instance();
    if (game.GameState() == GameState::GameOverLose) {
        UndoLoss();
        return;
    }
    LevelManager* level = game.CurrentLevel();
    if (game.GameState() != GameState::Gameplay || !level || level != _board.get())
        return;
    const Ball* ball = level->MovingBall.get();
    if (!ball)
        return;
    if (!BallAtRest(*ball) || !_rest) {
        _undoWanted = true; // done at the next rest
        return;
    }
    UndoNow(*level);
}

void PlayerTools::UndoNow(LevelManager& level) {
    if (_history.empty())
        return;
    const BoardAtRest board = _history.back();
    _history.pop_back();
    BoardState::Put(level, board);
    _rest = board;
    _outlook.reset();
    _wasMoving = false;
    ShowHint("");
    HideArrow();
    if (GameTrace::Active()) {
        const engine::Vector3 at = level.Data->WorldPosition(board.Ball.Cell);
        GameTrace::Emit("undo", {{"swipes", level.SwipesMade()},
                                 {"cell", {static_cast<int>(at.x), static_cast<int>(at.z)}},
                                 {"value", board.Ball.Value}});
    }
    const bool lost = WarningOn() && Outlook().Prospect == BoardProspect::Lost;
    if (!lost)
        ShowDeadEnd(false, 0);
    else if (!_deadEndShown)
        ShowDeadEnd(true, level.SwipesMade());
}

// The burst swipe went on the undo list as it set the ball off, and nothing has been taken since
// (the watch stops outside Gameplay), so the list's last board is the one before it.
void PlayerTools::UndoLoss() {
    GameManager& game = GameManager::instance();
    LevelManager* level = game.CurrentLevel();
    if (!level || level != _board.get() || _history.empty() || level->MovingBall.get())
        return;
    UndoNow(*level);
    game.ResumeAfterLoss();
}

void PlayerTools::Hint() {
    GameManager& game = GameManager::instance();
    LevelManager* level = game.CurrentLevel();
    const Ball* ball = level ? level->MovingBall.get() : nullptr;
    if (game.GameState() != GameState::Gameplay || !ball || level != _board.get() || !BallAtRest(*ball) ||
        !_rest)
        return;
    const BoardOutlook& outlook = Outlook();
    const auto trace = [&](const char* kind, GameTrace::Fields fields) {
        if (!GameTrace::Active())
            return;
        fields["kind"] = kind;
        fields["coins"] = game.Progress.coins;
        GameTrace::Emit("hint", fields);
    };
    if (outlook.Prospect == BoardProspect::Lost) {
        // The one hint that costs nothing: there is no win to sell. Undo is at hand beside it.
        // Shown as the warning is, but told by the hint's own line: the warning may be switched off.
        ShowDeadEnd(true, level->SwipesMade(), false);
        ShowHint("No way to win from here");
        trace("lost", GameTrace::Fields::object());
        return;
    }
    if (outlook.Prospect != BoardProspect::Winnable || outlook.Moves.empty())
        return;
    const int price = GameplayConfiguration::instance().HintPrice;
    if (!game.SpendCoins(price)) {
        ShowHint("A hint costs " + std::to_string(price) + " coins");
        trace("price", GameTrace::Fields::object());
        return;
    }
    if (_hintsThisTry++ == 0) {
        const auto swipes = static_cast<std::int32_t>(outlook.Moves.size());
        ShowHint("Solvable in " + std::to_string(swipes) + (swipes == 1 ? " swipe" : " swipes"));
        trace("swipes", {{"swipes", swipes}});
        return;
    }
    const LevelDirection next = outlook.Moves.front();
    ShowHint(std::string("Next: swipe ") + DirectionWord(next));
    ShowArrow(*level, next);
    trace("arrow", {{"dir", BoardTrace::MoveWord(next)}});
}

void PlayerTools::ShowDeadEnd(bool shown, std::int32_t swipes, bool traced) {
    if (shown == _deadEndShown)
        return;
    _deadEndShown = shown;
    if (shown && traced && GameTrace::Active())
        GameTrace::Emit("dead_end", {{"swipes", swipes}});
}

void PlayerTools::ShowHint(std::string text) {
    _hintText = std::move(text);
}

void PlayerTools::ShowArrow(LevelManager& level, LevelDirection direction) {
    HideArrow();
    const Ball* ball = level.MovingBall.get();
    if (!ball || !level.Data)
        return;
    // On the cell ahead of the ball, pointing the way to swipe, just above the floor.
    engine::Vector3 at = ball->transform().local_position() + WorldDirection(direction);
    at.y = LevelGeometry::FloorTop + 0.05f;
    engine::SceneObject& arrow = engine::scene().create_object("HintArrow", &level.transform());
    arrow.transform().set_local_position(at);
    arrow.transform().set_local_rotation(engine::Quaternion::look_rotation(WorldDirection(direction)));
    arrow.transform().set_local_scale({1.1f, 2.0f, 1.1f});
    auto& renderer = arrow.add_component<engine::MeshRenderer>();
    looks::use_mesh(renderer, looks::MeshLook::arrow);
    const AssetsConfiguration& assets = AssetsConfiguration::instance();
    renderer.set_shared_materials({assets.MovingBallMaterial, assets.DirectionSwitchMaterial});
    _arrow = &arrow;
}

void PlayerTools::HideArrow() {
    if (engine::SceneObject* arrow = _arrow.get())
        engine::scene().destroy(*arrow);
    _arrow = nullptr;
}

bool PlayerTools::WarningOn() const {
    return engine::world().preferences().get_int(WarningPreference, 1) != 0;
}

void PlayerTools::SetWarningOn(bool on) {
    engine::world().preferences().set_int(WarningPreference, on ? 1 : 0);
    if (!on)
        ShowDeadEnd(false, 0);
}

void PlayerTools::RecordWin() {
    GameManager& game = GameManager::instance();
    const LevelManager* level = game.CurrentLevel();
    if (!level)
        return;
    const std::int32_t swipes = level->SwipesMade();
    const LevelBest best{WinCard::StarsFor(swipes, level->MovesForStars), swipes};
    // The day's board keeps its best under the day it was made for; a level of the list under its
    // number, read before the win moves the player on: the level just won.
    const bool kept = game.IsPlayingDaily() ? _stars.AddDaily(DailyBoard::Get().Day().Name(), best)
                                            : _stars.Add(game.PlayedLevelIndex() + 1, best);
    if (kept && _starsWritable)
        LevelStarsFile::Write(engine::world().data_folder(), _stars);
}
