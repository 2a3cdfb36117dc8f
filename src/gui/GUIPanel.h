// GUIPanel: one screen or popup of the interface: shown with a fade, hidden with a fade or at once,
// its input switched with its visibility, and four event lists around the transitions.
#pragma once

#include <cstdint>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "gui/EventList.h"
#include "gui/GUIPanelAnimType.h"
#include "gui/PanelNameID.h"
#include "gui/PanelType.h"

namespace engine {
class CanvasGroup;
class SceneObject;
} // namespace engine

// The panel's view is the object carrying the first canvas group at or below the panel's object;
// its alpha and interactable flag are the panel's. Keep the GUIPanel itself on an object above the
// view, so that deactivating the view does not stop the panel.
//
//   state     view      alpha            isPanelVisible
//   hidden    inactive  0                false
//   showing   active    rising to 1      false
//   shown     active    1                true
//   hiding    active    falling to 0     unchanged until the hide completes
//
// Fades run on unscaled time, so a panel still fades while the game is paused (time scale 0). A
// show that starts while a hide fade runs (or the reverse) stops that fade first: the last request
// decides. A panel becomes interactable `showScreenTime` seconds of unscaled time after a show
// began, unless a hide has begun since.
//
// Every show and hide that begins is reported to the trace as "panel" {name, shown}.
class GUIPanel : public engine::Behaviour {
public:
    PanelNameID nameID = PanelNameID::Menu;
    PanelType panelType = PanelType::Screen;
    GUIPanelAnimType guiPanelAnimType = GUIPanelAnimType::Fade;
    // When a hide completes, deactivate the view (otherwise it stays active at alpha 0).
    bool enabelAndDisableGO = true;
    // Before creation: whether the panel starts shown. Afterwards: true from the completion of a
    // show, false from the completion of a hide.
    bool isPanelVisible = false;
    // Creation, show and hide switch the view's interactable flag.
    bool switchInteractable = true;

    EventList PreShowEvent;
    EventList PostShowEvent;
    EventList PreHideEvent;
    EventList PostHideEvent;
    // What the back key does while this panel is the screen it answers for (GUIManager picks it):
    // the action of the panel's own button for it, so that back and that button are one.
    EventList BackKeyEvent;

    // Nothing happens when the panel is already fully shown (or hidden).
    void ShowPanel();
    void HidePanel();
    // Fades the alpha only, over hidePopusTime: no activation, event or interactable change.
    void ChangeVisibilty(bool setVisible);
    // Interactable off now and back on after 3 seconds of game time.
    void ChangeInteractableOffForTime();
    void ChangeInteractable(bool setInteractable);
    void ChangeInteractableToOn() { ChangeInteractable(true); }
    // The view is active itself and its alpha is exactly 1.
    bool IsPanelActiveAndVIsible() const;
    // For the panel's buttons: the short input lock after a press.
    void ButtonOnClick();

    // Fully shown, or on its way there (a show began and no hide since): what "the other panels on
    // screen" means when another panel opens.
    bool IsOnScreenOrShowing() const { return isPanelVisible || _showing; }
    // A hide has begun and not yet completed: still drawn, but on its way off.
    bool IsHiding() const { return isPanelVisible && !_showing && _hidesBegun > 0; }

    engine::CanvasGroup* ViewCanvasGroup() const { return viewCG.get(); }
    engine::SceneObject* ViewObject() const { return viewGO.get(); }

protected:
    void on_create() override;
    void on_start() override;

private:
    void FadeIn();
    void FadeOut();
    void PopOut();
    void PanelVisible();
    void PanelInvisible();
    void DeactivatePanelGO();
    void StopFade();
    float ShowDuration() const;
    float HideDuration() const;
    float Alpha() const;
    bool ViewActiveSelf() const;

    engine::Ref<engine::CanvasGroup> viewCG;
    engine::Ref<engine::SceneObject> viewGO;
    // Between a show beginning and the next hide beginning.
    bool _showing = false;
    // Counts hides begun, so a pending interactable switch can tell that a hide came after its show.
    std::uint64_t _hidesBegun = 0;
};
