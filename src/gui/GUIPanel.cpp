// GUIPanel: creation from the view's canvas group, show and hide with their fades and events.
#include "gui/GUIPanel.h"

#include "core/GUIConfiguration.h"
#include "core/GameTrace.h"
#include "engine/anim/tweens.h"
#include "engine/run/log.h"
#include "engine/run/world.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "gui/GUIManager.h"
#include "gui/GUISystem.h"
#include "gui/PanelTextTrace.h"

namespace {

// Shows and hides a panel by fading its canvas group, with events before and after. ShowPanel and
// HidePanel trace the change, raise the Pre event and start the transition; its completion sets
// isPanelVisible and raises the Post event. Each transition first stops the fade before it, so a
// show cut short by a hide does not raise PostShowEvent. These fades use unscaled time and so run
// while the game is paused.
void TracePanel(PanelNameID id, bool shown) {
    GameTrace::Emit("panel", {{"name", PanelNameIDName(id)}, {"shown", shown}});
}

} // namespace

void GUIPanel::on_create() {
    // Inactive objects are searched too, so a view that starts switched off is still found.
    engine::CanvasGroup* group = object().find_component_in_children<engine::CanvasGroup>(true);
    if (!group) {
        engine::log_warning("GUI_Panel: CanvasGroup not found");
        return;
    }
    viewCG = group;
    viewGO = &group->object();
    // The starting state is applied directly, with no fade and no events.
    group->object().set_active(isPanelVisible);
    group->set_alpha(isPanelVisible ? 1.0f : 0.0f);
    if (switchInteractable)
        group->set_interactable(isPanelVisible);
}

// Reported only here, after on_create has set up the view, so the system receives a panel in its
// starting state.
void GUIPanel::on_start() {
    if (GUISystem* system = GUISystem::instance())
        system->ReportNewPanel(*this);
}

float GUIPanel::Alpha() const {
    const engine::CanvasGroup* group = viewCG.get();
    return group ? group->alpha() : 0.0f;
}

bool GUIPanel::ViewActiveSelf() const {
    const engine::SceneObject* view = viewGO.get();
    return view && view->active_self();
}

bool GUIPanel::IsPanelActiveAndVIsible() const {
    // Alpha must be exactly 1, so a panel in mid-fade does not count and ShowPanel runs in full
    // for it.
    return ViewActiveSelf() && Alpha() == 1.0f;
}

float GUIPanel::ShowDuration() const {
    const GUIConfiguration& config = GUIConfiguration::instance();
    return panelType == PanelType::Popup ? config.showPopupTime : config.showScreenTime;
}

float GUIPanel::HideDuration() const {
    const GUIConfiguration& config = GUIConfiguration::instance();
    return panelType == PanelType::Popup ? config.hidePopusTime : config.hideScreenTime;
}

// Stops whatever fade runs on the group, including one started by ChangeVisibilty.
void GUIPanel::StopFade() {
    if (engine::CanvasGroup* group = viewCG.get())
        engine::world().tweens().kill_target(*group);
}

void GUIPanel::ShowPanel() {
    engine::CanvasGroup* group = viewCG.get();
    if (!group || IsPanelActiveAndVIsible())
        return;
    _showing = true;
    TracePanel(nameID, true);

    const std::uint64_t hidesBefore = _hidesBegun;
    const engine::Ref<GUIPanel> self(this);
    engine::world().tweens().delayed_call(
        GUIConfiguration::instance().showScreenTime,
        [self, hidesBefore] {
            GUIPanel* panel = self.get();
            // A hide begun meanwhile owns the flag now: a panel on its way out takes no taps.
            if (panel && panel->switchInteractable && panel->_hidesBegun == hidesBefore)
                panel->ChangeInteractable(true);
        },
        true);

    group->set_blocks_pointer(true);
    PreShowEvent.Invoke();
    if (engine::SceneObject* view = viewGO.get()) {
        view->set_active(true);
        // After the show's own refreshes, so the texts written are the ones the fade reveals.
        PanelTextTrace::TextsBelow(*view);
    }
    FadeIn();
}

// Starts from the current alpha: a panel caught at 0.4 on its way out climbs from 0.4 instead of
// jumping to 0, still over the full ShowDuration.
void GUIPanel::FadeIn() {
    engine::CanvasGroup* group = viewCG.get();
    if (!group)
        return;
    StopFade();
    const engine::Ref<GUIPanel> self(this);
    engine::world().tweens().fade_to(*group, 1.0f, ShowDuration()).unscaled().then([self] {
        if (GUIPanel* panel = self.get())
            panel->PanelVisible();
    });
}

void GUIPanel::PanelVisible() {
    isPanelVisible = true;
    PostShowEvent.Invoke();
}

void GUIPanel::HidePanel() {
    engine::CanvasGroup* group = viewCG.get();
    if (!group || (!ViewActiveSelf() && Alpha() == 0.0f))
        return;
    _showing = false;
    ++_hidesBegun;
    TracePanel(nameID, false);
    if (switchInteractable)
        group->set_interactable(false);
    // A card fading out lets taps through to the screen coming in under it (the HUD after Retry or an
    // undone burst), rather than its dim eating them until it is gone (PanelInvisible).
    group->set_blocks_pointer(false);
    PreHideEvent.Invoke();
    if (guiPanelAnimType == GUIPanelAnimType::Pop)
        PopOut();
    else
        FadeOut();
}

void GUIPanel::FadeOut() {
    engine::CanvasGroup* group = viewCG.get();
    if (!group)
        return;
    StopFade();
    // Read at the start, so changing the field during the fade does not affect this hide.
    const bool deactivate = enabelAndDisableGO;
    const engine::Ref<GUIPanel> self(this);
    engine::world().tweens().fade_to(*group, 0.0f, HideDuration()).unscaled().then([self, deactivate] {
        GUIPanel* panel = self.get();
        if (!panel)
            return;
        if (deactivate)
            panel->DeactivatePanelGO();
        else
            panel->PanelInvisible();
    });
}

// Finishes within the call, so PostHideEvent is raised before HidePanel returns.
void GUIPanel::PopOut() {
    StopFade();
    if (engine::CanvasGroup* group = viewCG.get())
        group->set_alpha(0.0f);
    if (enabelAndDisableGO)
        DeactivatePanelGO();
    else
        PanelInvisible();
}

// The view is switched off first, so PostHideEvent listeners already find it inactive.
void GUIPanel::DeactivatePanelGO() {
    if (engine::SceneObject* view = viewGO.get())
        view->set_active(false);
    PanelInvisible();
}

void GUIPanel::PanelInvisible() {
    // Gone: at alpha 0 it catches nothing anyway, and it stands as it was for its next show.
    if (engine::CanvasGroup* group = viewCG.get())
        group->set_blocks_pointer(true);
    isPanelVisible = false;
    PostHideEvent.Invoke();
}

// Touches alpha only: isPanelVisible, the view's active state and the events stay as they are.
void GUIPanel::ChangeVisibilty(bool setVisible) {
    engine::CanvasGroup* group = viewCG.get();
    if (!group)
        return;
    const float duration = GUIConfiguration::instance().hidePopusTime;
    // Runs beside a show or hide fade rather than stopping it, so their completions still come.
    if (setVisible)
        engine::world().tweens().fade_to(*group, 1.0f, duration).unscaled();
    else if (ViewActiveSelf())
        engine::world().tweens().fade_to(*group, 0.0f, duration).unscaled();
}

// Acts whatever switchInteractable says; the way back on is a delayed call separate from the one
// ShowPanel makes.
void GUIPanel::ChangeInteractableOffForTime() {
    ChangeInteractable(false);
    invoke_after("ChangeInteractableToOn", 3.0f, [this] { ChangeInteractableToOn(); });
}

void GUIPanel::ChangeInteractable(bool setInteractable) {
    if (engine::CanvasGroup* group = viewCG.get())
        group->set_interactable(setInteractable);
}

// Passes the press on for the short input lock; with no manager alive, the press locks nothing.
void GUIPanel::ButtonOnClick() {
    if (GUIManager* manager = GUIManager::instance())
        manager->ButtonOnClick();
}
