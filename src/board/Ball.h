// Ball: a numbered ball; the board's moving ball slides, merges, stops at walls, turns and breaks.
#pragma once

#include <cstdint>

#include "core/QXTime.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/run/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {
class Animator;
class Collider;
class MeshRenderer;
class Outline;
class TextLabel;
} // namespace engine

// Every ball shows its number. Only the board's MovingBall ever slides: a swipe casts ahead for
// the first ball or wall, and the ball slides to the last free cell before it (or onto a ball of
// its own value, which it absorbs), eased by the configured curve at a speed that grows with the
// distance. A direction switch turns it on at once; an obstacle breaks it and loses the level.
class Ball : public engine::Behaviour {
public:
    // What the cast ahead of a slide met, and so how the slide ends.
    enum class SlideOutcome {
        Nothing,   // nothing within reach, or only the ball itself: no slide at all
        Merge,     // a ball of the same value: the slide ends on it and absorbs it
        Wall,      // a wall: the ball stops in the cell before it
        OtherBall, // a ball of another value: stops before it, a wall hit as far as the game is concerned
        Switch,    // a direction switch: the ball slides onto it and is turned on
        Obstacle,  // an obstacle: the ball stops before it and breaks
    };
    struct SlideEnd {
        SlideOutcome outcome = SlideOutcome::Nothing;
        // The cell the ball comes to rest in (or turns on); unset for Nothing.
        engine::Vector3 target{};
        // What the cast met: the switch that turns the ball, the ball it absorbs.
        engine::Ref<engine::Collider> met;
        engine::Ref<Ball> merged;
    };

    enum class EnumValue : std::int32_t {
        _2 = 2,
        _4 = 4,
        _8 = 8,
        _16 = 16,
        _32 = 32,
        _64 = 64,
        _128 = 128,
        _256 = 256,
        _512 = 512,
        _1024 = 1024,
        _2048 = 2048,
    };

    // The animator's boolean parameters.
    static constexpr const char* _idle_b = "Idle";
    static constexpr const char* _merge_b = "Merge";
    static constexpr const char* _wallHit_b = "WallHit";

    // The cast that finds where a slide ends.
    static constexpr float CastRadius = 0.1f;
    static constexpr float CastStartOffset = 0.2f;
    static constexpr float CastDistance = 20.0f;
    // Slides of this length or longer run at BallMoveSpeed; shorter ones blend down towards
    // BallMoveSpeedShortDistance.
    static constexpr float FullSpeedDistance = 7.0f;
    // How fast the body's squash follows the slide and springs back, in scale units per second.
    static constexpr float SquashRate = 5.0f;
    static constexpr float UnsquashRate = 10.0f;
    // The moving ball falls into its idle animation this long after it comes to rest.
    static constexpr float IdleDelay = 0.3f;

    // For the level format and the editor; the game works with Value.
    EnumValue _EnumValue = EnumValue::_2; // NOLINT(bugprone-reserved-identifier): the game's name for it
    std::int32_t Value = 2;
    engine::Ref<engine::TextLabel> ValueText;
    // The body (mesh and label): squashed while sliding, counter-turned at a wall hit.
    engine::Ref<engine::Transform> Visual;
    engine::Ref<engine::MeshRenderer> Renderer;
    engine::Ref<engine::Outline> Outline;
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::Transform> SplashParticle;

    // True from the start of a slide until the ball comes to rest, through direction switches.
    bool IsMoving() const { return _isMoving; }
    // True while a slide is under way; the board queues swipes meanwhile.
    bool BlockInput() const { return _blockInput; }
    engine::Vector3 MoveDirection() const { return _moveDirection; }
    // Slides begun since the ball was made (a cast that meets nothing begins none).
    std::int32_t SlidesStarted() const { return _slidesStarted; }
    // Of those, the slides that take the ball somewhere: not one into a wall or ball it already
    // touches, which plays its sound and its bump where it stands.
    std::int32_t SlidesThatMoved() const { return _slidesThatMoved; }

    // Starts a slide; its first step (the cast, the sound, the tween) runs before this returns.
    void MoveInDirection(engine::Vector3 direction);
    // Puts the ball upright again when its wall-hit animation ends.
    void OnWallHitExit();
    // Where a slide from here in `direction` would end; reads the board and changes nothing.
    SlideEnd FindSlideEnd(engine::Vector3 direction) const;
    // Puts the resting ball back at `localPosition` (below its parent) with `value`, upright and at
    // its own size, as if it had come to rest there: for the player's undo. Nothing is played,
    // broadcast or counted, and the slides it has begun stay counted.
    void PutBack(engine::Vector3 localPosition, std::int32_t value);
    // Ends a slide under way where the ball stands, its outcome never coming: for a try the player
    // leaves, whose board must not win or burst on the way to the title.
    void Halt();

protected:
    void on_start() override;
    void on_update() override;
    void on_disable() override;

private:
    // Wakes the resting ball when its body may have been moved, turned or scaled.
    struct RestWatch final : engine::TransformWatcher {
        explicit RestWatch(Ball& ball) : ball(&ball) {}
        void world_pose_changed() override;
        Ball* ball;
    };
    // At rest and back to its own size, the ball sleeps out of the update walk until it slides or
    // its body changes: until then each update would find nothing to do.
    void SleepAtRest(engine::Transform* visual);
    void StopWatchingVisual();
    bool InOwnTree(const engine::Transform* transform) const;

    engine::Routine Slide(engine::Vector3 direction);
    // The moment the ball arrives, one per outcome.
    void FinishMerge(const engine::Ref<Ball>& absorbed);
    void FinishWallHit();
    void FinishSwitch(const engine::Ref<engine::Collider>& switchCollider);
    void FinishObstacle();
    void BreakAnim();
    void ShowValue();
    // The colour of the ball's body, white when it has none.
    engine::Color BodyColor() const;
    void SetAnimatorBool(const char* parameter, bool value);

    bool _isMoving = false;
    bool _blockInput = false;
    std::int32_t _slidesStarted = 0;
    std::int32_t _slidesThatMoved = 0;
    QXTime _idleAnimTimer;
    engine::Vector3 _moveDirection{};
    bool _isMovingBall = false;
    RestWatch _restWatch{*this};
    // The body watched while asleep, and a handle that reads none once it is destroyed.
    engine::Transform* _watched = nullptr;
    engine::Ref<engine::Transform> _watchedAlive;
};
