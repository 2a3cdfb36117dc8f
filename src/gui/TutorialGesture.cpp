// TutorialGesture: starting, stopping and posing the hand.
#include "gui/TutorialGesture.h"

#include <algorithm>

#include "core/GameTrace.h"
#include "engine/anim/animator.h"
#include "engine/math/rect.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "gui/GuiMenuPanel.h"
#include "gui/TutorialHandController.h"

// Ties the hand's swipe to the hint's time on screen. Enabling fits the caption and the swipe line
// to the current board and starts the controller's loop; disabling stops it. In between, each late
// update sizes the hand from the animator's press flag.
TutorialGesture::Placement TutorialGesture::PlaceBelowBoard(float canvasHeight, float boardBottom,
                                                            float lineY) {
    const float bottom = -0.5f * canvasHeight;
    // Half way up the space below the board, but never closer to the edge than the caption needs.
    // With a height of 1920 and 400 below the board, the caption sits at -760 and the line no
    // lower than -471.
    const float captionY = std::max(bottom + 0.5f * boardBottom, bottom + CaptionHalfHeight + Gap);
    return {captionY, std::max(lineY, captionY + CaptionHalfHeight + Gap + HandBelowTip)};
}

// The gesture plays exactly while the hint is on screen, so its start and stop are the hint's.
void TutorialGesture::on_enable() {
    engine::Vector3 start = Start;
    engine::Vector3 end = End;
    engine::RectTransform* caption = Caption.get();
    const engine::Canvas* canvas = caption ? caption->canvas() : nullptr;
    const engine::Rect board = GuiMenuPanel::BoardOnScreen();
    // Without a canvas or a board the caption stays put and the swipe runs as built.
    if (canvas && board.height > 0.0f) {
        const Placement at =
            PlaceBelowBoard(canvas->size().y, board.y / canvas->scale_factor(), std::min(Start.y, End.y));
        caption->set_anchored_position({caption->anchored_position().x, at.CaptionY});
        // Both ends share one height, so the swipe is level. Only the local copies change, so the
        // next enable again works from the built values.
        start.y = end.y = at.LineY;
    }
    if (TutorialHandController* controller = Controller.get())
        controller->PressMoveAndReleaseAnim(start, end);
    if (GameTrace::Active())
        GameTrace::Emit("tutorial", {{"shown", true}});
}

void TutorialGesture::on_disable() {
    // The controller would run a second loop beside an unfinished one, so each start needs this
    // stop before the next.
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
