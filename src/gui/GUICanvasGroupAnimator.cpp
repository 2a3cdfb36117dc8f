// GUICanvasGroupAnimator: open and close fades of one canvas group.
#include "gui/GUICanvasGroupAnimator.h"

#include "core/GUIConfiguration.h"
#include "engine/anim/tweens.h"
#include "engine/run/world.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"

// Fades one canvas group by its alpha, activating the view before a fade in and deactivating it
// after a fade out. Without a group, opening and closing do nothing. isPanelVisible changes only
// when a fade completes, so an interrupted fade leaves it as it was.
void GUICanvasGroupAnimator::on_create() {
    if (!viewCG)
        viewCG = object().find_component_in_children<engine::CanvasGroup>(false);
    if (engine::CanvasGroup* group = viewCG.get())
        viewGO = &group->object();
}

bool GUICanvasGroupAnimator::ViewActiveSelf() const {
    const engine::SceneObject* view = viewGO.get();
    return view && view->active_self();
}

void GUICanvasGroupAnimator::OpenPanel(bool independentTimer) {
    engine::CanvasGroup* group = viewCG.get();
    // A fully open panel is left alone, since restarting would make it vanish and fade in again.
    if (!group || (ViewActiveSelf() && group->alpha() == 1.0f))
        return;
    // Must come first: a close still running would otherwise deactivate the view when it
    // completes.
    engine::world().tweens().kill_target(*group);
    group->set_alpha(0.0f);
    if (engine::SceneObject* view = viewGO.get())
        view->set_active(true);
    const engine::Ref<GUICanvasGroupAnimator> self(this);
    engine::world()
        .tweens()
        .fade_to(*group, 1.0f, GUIConfiguration::instance().showPopupTime)
        .unscaled(independentTimer)
        .then([self] {
            if (GUICanvasGroupAnimator* animator = self.get())
                animator->PanelVisible();
        });
}

void GUICanvasGroupAnimator::ClosePanel() {
    engine::CanvasGroup* group = viewCG.get();
    // Both conditions are needed to skip: an inactive view whose alpha is above 0 still gets its
    // fade.
    if (!group || (!ViewActiveSelf() && group->alpha() == 0.0f))
        return;
    engine::world().tweens().kill_target(*group);
    const engine::Ref<GUICanvasGroupAnimator> self(this);
    // Not marked unscaled, so unlike an independent open this fade stands still while game time is
    // stopped.
    engine::world().tweens().fade_to(*group, 0.0f, GUIConfiguration::instance().hidePopusTime).then([self] {
        if (GUICanvasGroupAnimator* animator = self.get())
            animator->PanelInvisible();
    });
}

void GUICanvasGroupAnimator::PanelInvisible() {
    isPanelVisible = false;
    if (engine::SceneObject* view = viewGO.get())
        view->set_active(false);
}
