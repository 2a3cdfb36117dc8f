// PlayerTools: the player's help on the board: undo, the warning that a board can no longer be won,
// hints paid for with coins, and the best stars kept for each level.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/LevelStars.h"
#include "core/SingletonBehaviour.h"
#include "engine/scene/ref.h"
#include "level/BoardAtRest.h"

class LevelManager;
class LevelGridModel;
namespace engine {
class SceneObject;
}
enum class GameState : std::int32_t;

// Watches the board in play once a frame, during Gameplay: each time the moving ball comes to rest it
// takes the board (BoardState::Take), keeps the one before every swipe that moved the ball, and asks
// the level model whether the target can still be made from it (LookAhead). A try (a start or a
// restart) begins with nothing kept. Nothing here plays, broadcasts or saves anything in a game that
// uses none of the tools, except the stars file at a win.
class PlayerTools : public SingletonBehaviour<PlayerTools> {
public:
    // The preference that switches the warning off (0) or on (1, the default).
    static constexpr const char* WarningPreference = "DeadEndWarning";

    // Puts back the board as it was before the last swipe that moved the ball; a slide under way
    // finishes first. The swipes undone stay counted. After a burst (GameOverLose, on the lose card
    // or before it comes) it takes back the fatal swipe: the ball is made anew and play goes on.
    // Nothing in other states or with nothing kept.
    void Undo();
    // The first hint of a try tells the swipes a win still takes, the next ones the next swipe, as an
    // arrow on the board; each costs GameplayConfiguration::HintPrice coins. On a board that can no
    // longer be won it says so instead, for nothing. Only at rest during Gameplay.
    void Hint();
    // True while the dead-end warning is up.
    bool DeadEndShown() const { return _deadEndShown; }
    // The hint's words on the HUD ("" when there is none).
    const std::string& HintText() const { return _hintText; }
    std::size_t UndoCount() const { return _history.size(); }

    bool WarningOn() const;
    void SetWarningOn(bool on);

    // The best stars and swipes of each level, as read from the stars file and won since.
    const StarsRecord& Stars() const { return _stars; }

protected:
    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_update() override;

private:
    void OnGameStateChange(GameState state, GameState previous);
    void BeginTry(LevelManager* level);
    void OnRest(LevelManager& level);
    void UndoNow(LevelManager& level);
    void UndoLoss();
    // The outlook of the board at rest, searched once for each rest.
    const BoardOutlook& Outlook();
    // The warning on the HUD; `traced` writes its dead_end line as it comes up.
    void ShowDeadEnd(bool shown, std::int32_t swipes, bool traced = true);
    void ShowHint(std::string text);
    void ShowArrow(LevelManager& level, LevelDirection direction);
    void HideArrow();
    void RecordWin();

    engine::Ref<LevelManager> _board;
    std::shared_ptr<const LevelGridModel> _model;
    std::vector<BoardAtRest> _history;
    std::optional<BoardAtRest> _rest;
    std::optional<BoardOutlook> _outlook;
    bool _wasMoving = false;
    bool _undoWanted = false;
    bool _deadEndShown = false;
    int _hintsThisTry = 0;
    std::string _hintText;
    engine::Ref<engine::SceneObject> _arrow;
    StarsRecord _stars;
    bool _starsWritable = true;
    bool _subscribed = false;
};
