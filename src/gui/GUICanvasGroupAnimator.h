// GUICanvasGroupAnimator: a stand-alone fade in and out of one canvas group, for bound controls.
#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class CanvasGroup;
class SceneObject;
} // namespace engine

// Unlike a GUIPanel it opens from alpha 0 every time, uses the popup durations, leaves the
// interactable flag alone, has no event lists, always deactivates at the end of a close and is
// not known to the panel system. A new open or close stops the fade still running.
class GUICanvasGroupAnimator : public engine::Behaviour {
public:
    // Set in scene data, or the first canvas group at or below this object (active ones only).
    engine::Ref<engine::CanvasGroup> viewCG;
    // True from the completion of an open, false from the completion of a close.
    bool isPanelVisible = false;

    // `independentTimer`: fade on unscaled time, so it runs while the game is paused.
    void OpenPanel(bool independentTimer);
    void ClosePanel();

protected:
    void on_create() override;

private:
    void PanelVisible() { isPanelVisible = true; }
    void PanelInvisible();
    bool ViewActiveSelf() const;

    engine::Ref<engine::SceneObject> viewGO;
};
