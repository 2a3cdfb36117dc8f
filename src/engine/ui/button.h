// Button: a UI element that runs its bound callbacks when tapped.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {

// The button's area is its object's RectTransform. A tap is a press and a release over the same
// button, as a finger on a phone: sliding off before lifting cancels it (see UIEventSystem).
// Presses landing on the button's children (its caption, its icon) count as presses on it.
class Button : public Component {
public:
    Button() { set_shapes_ui(); }

    bool interactable() const { return interactable_; }
    void set_interactable(bool interactable);

    // Callbacks run in the order they were added.
    void add_on_click(std::function<void()> callback) { on_click_.push_back(std::move(callback)); }
    void clear_on_click() { on_click_.clear(); }
    size_t on_click_count() const { return on_click_.size(); }
    // Runs the callbacks now, whatever the button's state (taps go through the event system).
    // Callbacks may add callbacks or destroy the button: the list is copied first.
    void click();

    // A name for scripts and tests; `label_text()` falls back to the first UIText below.
    const std::string& label() const { return label_; }
    void set_label(std::string label) { label_ = std::move(label); }
    std::string label_text() const;

    // The finger went down on this button and is over it now: the frontend draws it pressed.
    bool pressed() const { return pressed_; }
    // Enabled on an active object, interactable itself and under interactable canvas groups.
    bool takes_presses() const;

    // Multiplied into the colour of the button's image: normal, held down, not interactable.
    Color normal_tint() const { return normal_tint_; }
    Color pressed_tint() const { return pressed_tint_; }
    Color disabled_tint() const { return disabled_tint_; }
    void set_tints(Color normal, Color pressed, Color disabled) {
        normal_tint_ = normal;
        pressed_tint_ = pressed;
        disabled_tint_ = disabled;
    }
    // The tint for the button's present state.
    Color current_tint() const;

    Rect screen_rect() const;
    Vector2 screen_center() const { return screen_rect().center(); }

protected:
    void on_disable() override { pressed_ = false; }

private:
    friend class UIEventSystem;

    std::vector<std::function<void()>> on_click_;
    std::string label_;
    Color normal_tint_ = Color::white();
    Color pressed_tint_{0.8f, 0.8f, 0.8f, 1.0f};
    Color disabled_tint_{0.75f, 0.75f, 0.75f, 0.6f};
    bool interactable_ = true;
    bool pressed_ = false;
};

// The topmost button drawn on screen now (active, enabled, with some alpha and area) whose
// `label_text()` is `label`; nullptr when there is none. Tap it at its `screen_center()`.
Button* find_button_by_label(std::string_view label);

} // namespace engine
