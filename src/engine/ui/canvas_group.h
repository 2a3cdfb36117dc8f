// CanvasGroup: alpha and interactivity for a UI subtree.
#pragma once

#include "engine/scene/component.h"

namespace engine {

class SceneObject;

// The effective alpha of a UI element is the product of the alphas of the groups above it; a group
// that is not interactable (or does not block pointer input) stops presses for its whole subtree.
// Only the alpha is part of the cached draw list; the other settings are read at each press.
class CanvasGroup : public Component {
public:
    CanvasGroup() { set_shapes_ui(); }

    float alpha() const { return alpha_; }
    void set_alpha(float alpha);
    bool interactable() const { return interactable_; }
    void set_interactable(bool interactable) { interactable_ = interactable; }
    bool blocks_pointer() const { return blocks_pointer_; }
    void set_blocks_pointer(bool blocks) { blocks_pointer_ = blocks; }
    // Whether fading this group out to alpha 0 also stops presses below it (the default: a panel
    // faded away must not eat taps). Off for a group that only makes an interface see-through.
    bool alpha_stops_presses() const { return alpha_stops_presses_; }
    void set_alpha_stops_presses(bool stops) { alpha_stops_presses_ = stops; }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocks_pointer_ = true;
    bool alpha_stops_presses_ = true;
};

// Over the enabled canvas groups on `object` and every object above it: the product of their
// alphas (what the element is drawn with), whether all are interactable (whether its buttons take
// presses), and whether all block pointer input (whether it catches presses at all, rather than
// letting them through to what lies below).
float effective_alpha(const SceneObject& object);
// The alpha that decides whether the element can be pressed: the product over the groups whose
// alpha stops presses.
float pressable_alpha(const SceneObject& object);
bool effective_interactable(const SceneObject& object);
bool effective_blocks_pointer(const SceneObject& object);

} // namespace engine
