// TutorialHandController: the gesture routine.
#include "gui/TutorialHandController.h"

#include "engine/anim/animator.h"
#include "engine/anim/tweens.h"
#include "engine/run/world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

// Starting sets _repeat before the routine begins, because the routine's loop tests that flag on
// entry. Each cycle puts the transform at start, presses, waits, drags to end, releases, waits
// again and hides the hand before the next pause.
void TutorialHandController::PressMoveAndReleaseAnim(engine::Vector3 start, engine::Vector3 end) {
    _repeat = true;
    start_routine(Gesture(start, end));
}

void TutorialHandController::StopAnimation() {
    _repeat = false;
    // Clearing the flag alone would let a cycle suspended in one of its waits play on to its end,
    // so the routines are stopped as well.
    stop_all_routines();
    SetHandActive(false);
}

engine::Routine TutorialHandController::Gesture(engine::Vector3 start, engine::Vector3 end) {
    while (_repeat) {
        transform().set_position(start);
        SetHandActive(true);
        SetAnimatorBool(Release_b, false);
        SetAnimatorBool(Press_b, true);
        co_await engine::wait_seconds(PressDelay);

        // The tween does the moving outside this routine; the equal wait below holds the release
        // back until the drag is over.
        engine::world().tweens().move_to(transform(), end, DragTime).eased(engine::Ease::linear);
        co_await engine::wait_seconds(DragTime);

        SetAnimatorBool(Press_b, false);
        SetAnimatorBool(Release_b, true);
        co_await engine::wait_seconds(ReleaseDelay);

        SetHandActive(false);
        co_await engine::wait_seconds(BetweenAnimsDelay);
    }
}

void TutorialHandController::SetHandActive(bool active) {
    if (engine::SceneObject* hand = Hand.get())
        hand->set_active(active);
}

void TutorialHandController::SetAnimatorBool(const char* parameter, bool value) {
    if (engine::Animator* animator = Animator.get())
        animator->set_bool(parameter, value);
}
