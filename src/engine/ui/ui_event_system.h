// The UI event system: routes a press to the topmost interactable button.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_layout_key.h"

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
//
// A frame with no press, hold or release tests nothing: then the pointer is over no UI.
class UIEventSystem {
public:
    // Start of the update phase: presses and releases of this frame reach buttons.
    void process(const Input& input);

    // While switched off nothing is pressed or clicked, and a press under way is forgotten: its
    // release does nothing even if the system is on again by then.
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);

    // The finger was down (or lifted) over an element that catches presses when this frame was
    // processed.
    bool pointer_over_ui() const { return pointer_over_ui_; }
    // The button that took the press under way, or nullptr.
    Button* pressed_button() const { return pressed_.get(); }

    // What a press at `pixels` would land on now.
    UIHit hit_test(Vector2 pixels) const;

    // The world's UI draw list (what `ui_draw_list()` gives), rebuilt when the layout key moved.
    const std::vector<UIDrawItem>& draw_list() const;
    // How many times the draw list was built: a frame in which nothing changed builds nothing.
    uint64_t draw_list_builds() const { return draw_list_builds_; }

private:
    void forget_press();

    // A cache: reading the list is const, building it is not seen from outside.
    mutable std::vector<UIDrawItem> draw_list_;
    mutable UILayoutKey draw_list_key_{};
    mutable uint64_t draw_list_builds_ = 0;

    Ref<Button> pressed_;
    bool enabled_ = true;
    bool pointer_over_ui_ = false;
};

} // namespace engine
