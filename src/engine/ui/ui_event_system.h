// The UI event system: routes a press to the topmost interactable button.
#pragma once

#include "engine/math/vector.h"
#include "engine/scene/ref.h"

namespace engine {

class Input;
class SceneObject;
class Button;

// What lies under a screen point: the topmost element that catches presses there (a button, or a
// raycast-target image or text, drawn with some alpha, under canvas groups that block the pointer),
// and the button it belongs to (itself or the nearest enabled button above it), if any.
struct UIHit {
    SceneObject* target = nullptr;
    Button* button = nullptr;
};

// A tap fires a button when the press and the release both land on it, it takes presses at both
// moments, and the system is switched on throughout. Whatever catches the press first hides what
// lies below: a raycast-target image over a button keeps the button from being pressed.
class UIEventSystem {
public:
    // Start of the update phase: presses and releases of this frame reach buttons.
    void process(const Input& input);

    // While switched off nothing is pressed or clicked, and a press under way is forgotten: its
    // release does nothing even if the system is on again by then.
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);

    // The pointer was over an element that catches presses when this frame was processed.
    bool pointer_over_ui() const { return pointer_over_ui_; }
    // The button that took the press under way, or nullptr.
    Button* pressed_button() const { return pressed_.get(); }

    // What a press at `pixels` would land on now.
    UIHit hit_test(Vector2 pixels) const;

private:
    void forget_press();

    Ref<Button> pressed_;
    bool enabled_ = true;
    bool pointer_over_ui_ = false;
};

} // namespace engine
