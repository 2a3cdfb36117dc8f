// BallAnimator: the ball's animator controller (rest, idle, merge pop, wall-hit squash) and its state
// behaviour.
#pragma once

namespace engine {
class Animator;
class SceneObject;
} // namespace engine

// Attached to the ball's wall-hit state: when that state is left, the ball is put upright again.
class BallAnimatiorBehaviour {
public:
    // Finds the Ball on the animator's object or its parents and calls its OnWallHitExit.
    static void OnStateExit(engine::Animator& animator);
};

// Adds to `model` an animator playing the ball's controller, shared by every ball:
//   Static  at rest (where every ball begins);
//   Idle    the moving ball's breathing while it waits, from "Idle";
//   Merge   a pop after a merge, from "Merge", then back to Idle or Static;
//   WallHit a squash against the wall, from "WallHit"; entering it plays the ball's splash,
//           leaving it (at its end, or when the ball moves on) puts the ball upright.
// A slide clears the parameters, which sends the animator back to Static.
engine::Animator& AddBallAnimator(engine::SceneObject& model);
