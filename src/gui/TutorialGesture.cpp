// TutorialGesture: starting, stopping and posing the hand.
#include "gui/TutorialGesture.h"

#include "core/GameTrace.h"
#include "engine/anim/animator.h"
#include "engine/scene/scene_object.h"
#include "gui/TutorialHandController.h"

// The gesture plays exactly while the hint is on screen, so its start and stop are the hint's.
void TutorialGesture::on_enable() {
    if (TutorialHandController* controller = Controller.get())
        controller->PressMoveAndReleaseAnim(Start, End);
    if (GameTrace::Active())
        GameTrace::Emit("tutorial", {{"shown", true}});
}

void TutorialGesture::on_disable() {
    if (TutorialHandController* controller = Controller.get())
        controller->StopAnimation();
    if (GameTrace::Active())
        GameTrace::Emit("tutorial", {{"shown", false}});
}

void TutorialGesture::on_late_update() {
    const TutorialHandController* controller = Controller.get();
    if (!controller)
        return;
    engine::SceneObject* hand = controller->Hand.get();
    const engine::Animator* animator = controller->Animator.get();
    if (!hand || !animator)
        return;
    const float scale = animator->get_bool(TutorialHandController::Press_b) ? PressedScale : 1.0f;
    hand->transform().set_local_scale({scale, scale, 1.0f});
}
