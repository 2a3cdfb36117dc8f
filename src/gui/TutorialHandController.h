// TutorialHandController: a looping press-drag-release gesture of a hand between two points.
#pragma once

#include "core/SingletonBehaviour.h"
#include "engine/math/vector.h"
#include "engine/run/routine.h"
#include "engine/scene/ref.h"

namespace engine {
class Animator;
class SceneObject;
} // namespace engine

// The gesture moves this component's own transform; `Hand` rides along below it. One cycle lasts
// PressDelay + 1 + ReleaseDelay + BetweenAnimsDelay seconds of game time, the hand shown for all
// but the last part. Deactivating this object ends the loop like StopAnimation.
class TutorialHandController : public SingletonBehaviour<TutorialHandController> {
public:
    static constexpr const char* Press_b = "Press";
    static constexpr const char* Release_b = "Release";
    // The drag from start to end, in seconds.
    static constexpr float DragTime = 1.0f;

    engine::Ref<engine::SceneObject> Hand;
    engine::Ref<engine::Animator> Animator;
    float PressDelay = 0.4f;
    float ReleaseDelay = 0.3f;
    float BetweenAnimsDelay = 0.6f;

    // Starts the loop (world positions); a second call while one runs starts a second loop.
    void PressMoveAndReleaseAnim(engine::Vector3 start, engine::Vector3 end);
    // Ends every loop and hides the hand; a drag already under way still glides on to its end.
    void StopAnimation();

    bool Repeating() const { return _repeat; }

private:
    engine::Routine Gesture(engine::Vector3 start, engine::Vector3 end);
    void SetHandActive(bool active);
    void SetAnimatorBool(const char* parameter, bool value);

    bool _repeat = false;
};
