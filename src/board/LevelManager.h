// LevelManager: the board in play: its authored data, its target, its theme, and the swipes that move its
// ball.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/WorldInstance.h"
#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "game/GameState.h"

class Ball;
class LevelTile;
struct ColorThemeSO;
struct LevelData;

// On the root of every level board. The newest board is `instance()`; a destroyed board reads as
// none there until the next one is made.
//
// A swipe is recognised while the finger is still down, as soon as it has travelled
// SwipeMinDistance reference pixels (160 to the inch, so times the screen's density) from where it
// went down; one press gives at most one swipe. While the moving ball slides, up to two swipes
// wait in `_movesQueue` and start one a frame once it rests.
// Swipes are read in Menu and Gameplay, and in PreGameplay too, where they only wait in the queue
// (emptied as PreGameplay begins) for play to begin: the flick that started the level is not lost.
// So do swipes made in the menu while the level is starting or its board is on its way (just
// after Next): they are kept through PreGameplay, and the board that replaces this one takes them
// over with the press they belong to (TakeOverPress). A press that went down before the board
// could see it (before it was made, on a card) is the board's from the first frame it reads one.
class LevelManager : public engine::Behaviour {
public:
    static constexpr size_t MaxQueuedMoves = 2;

    // The level's title as its file gives it (may be empty); the title screen and the win card show it.
    std::string Title;
    engine::Vector3 CameraPos{};
    float CameraSize = 7.0f;
    // Move counts for a star rating; carried with the board, no rule reads them.
    std::vector<std::int32_t> MovesForStars;
    // Twice the largest ball value on the board when it was made; a merge producing it wins.
    std::int32_t LevelTarget = 0;
    std::vector<engine::Ref<LevelTile>> Tiles;
    engine::Ref<Ball> MovingBall;
    // The level file the board was built from; none for a board put together by hand. The player's
    // tools read the board against it.
    std::shared_ptr<const LevelData> Data;

    static LevelManager* instance() { return _instance.get(); }

    // A merged value; the level is won when it equals LevelTarget (whatever the game state).
    void CheckWinState(std::int32_t ballValue);
    // The queue then holds exactly `direction`, started as soon as the ball may move.
    void ClearAndAddNextMove(engine::Vector3 direction);
    // Forgets the waiting swipes (the board was put back to an earlier rest).
    void ClearMoves() {
        _movesQueue.clear();
        _frontIsTurn = false;
    }
    // The try is left as it stands (the pause card's Menu): the waiting swipes are dropped and a
    // slide under way stops where the ball is.
    void StopPlay();
    // Tiles = every active LevelTile on the board.
    void GetRenderers();

    // The finger's press as a board sees it, and the swipes made before play, for the board that
    // takes this one's place.
    struct PressRecord {
        std::uint64_t press = 0; // engine::Input::pointer_presses() of the press recorded
        engine::Vector2 start{};
        bool swipeActive = false;
        std::deque<engine::Vector3> forPlay;
    };
    PressRecord Press() const;
    void TakeOverPress(const PressRecord& record);

    // The directions waiting for the moving ball, oldest first.
    const std::deque<engine::Vector3>& MovesQueue() const { return _movesQueue; }
    // The player's swipes on this board that set the ball moving (queued ones once they start);
    // a switch's turn is not a swipe, nor one into a wall the ball already touches. What the win
    // card rates with the stars.
    std::int32_t SwipesMade() const { return _swipesMade; }

    // The world direction of a swipe between two screen points (pixels): the vertical direction
    // wins only when strictly larger, so an exact diagonal goes right or left.
    static engine::Vector3 GetSwipeInputDir(engine::Vector2 startPos, engine::Vector2 endPos);
    // During Gameplay, whether the moving ball of the board in play is closer than `distance` to
    // `position`: how a coin or a chest on the ball's path knows that the ball has reached it.
    static bool MovingBallReaches(engine::Vector3 position, float distance);

protected:
    void on_create() override;
    void on_disable() override;
    void on_update() override;

private:
    void OnGameStateChange(GameState state, GameState previousState);
    void SetColorTheme(const ColorThemeSO& currentColorTheme);
    void Subscribe();
    void Unsubscribe();
    // Moves the ball, counting a swipe when it sets off.
    void Move(Ball& ball, engine::Vector3 direction, bool isSwipe);

    static inline WorldInstance<LevelManager> _instance;

    engine::Vector2 _inputStartPos{};
    bool _swipeActive = false;
    // Which press `_inputStartPos` belongs to (engine::Input::pointer_presses()).
    std::uint64_t _pressSeen = 0;
    // How many of the queue's last entries are swipes made in the menu for the level about to
    // start: PreGameplay keeps them.
    size_t _forPlay = 0;
    // Created empty with the board, so that a swipe or a switch before the first PreGameplay
    // (in Menu) still has somewhere to go and never leaves the ball blocked.
    std::deque<engine::Vector3> _movesQueue;
    // The queue's front is a switch's turn, not a swipe (a turn replaces the whole queue).
    bool _frontIsTurn = false;
    std::int32_t _swipesMade = 0;
    bool _subscribed = false;
};
