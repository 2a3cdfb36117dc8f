// Button callbacks, look and lookup by label.
#include "engine/ui/button.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_text.h"

namespace engine {

// Decides whether a button accepts presses, which tint it shows and which callbacks run, and finds
// buttons by their label. The press test and the tint both combine the button's own flag with the
// canvas groups above it, read afresh on each call, so neither answer is stored here. Switching
// the button off also drops a held press, so it does not look pressed once it is switched on
// again.
void Button::set_interactable(bool interactable) {
    interactable_ = interactable;
    if (!interactable)
        pressed_ = false;
}

void Button::click() {
    const std::vector<std::function<void()>> callbacks = on_click_;
    for (const auto& callback : callbacks)
        if (callback)
            callback();
}

std::string Button::label_text() const {
    if (!label_.empty())
        return label_;
    if (const UIText* text = object().find_component_in_children<UIText>())
        return text->text();
    return {};
}

bool Button::takes_presses() const {
    return interactable_ && active_and_enabled() && effective_interactable(object());
}

Color Button::current_tint() const {
    if (!interactable_ || !effective_interactable(object()))
        return disabled_tint_;
    return pressed_ ? pressed_tint_ : normal_tint_;
}

Rect Button::screen_rect() const {
    const RectTransform* rect = object().find_component<RectTransform>();
    return rect ? rect->screen_rect() : Rect{};
}

Button* find_button_by_label(std::string_view label) {
    const std::vector<UIDrawItem>& items = ui_draw_list();
    // Walking from the end meets the items drawn last first, so of two buttons with the same label
    // the upper one is returned.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Button* button = it->button;
        if (!button || it->alpha <= 0.0f)
            continue;
        if (it->screen_rect.width <= 0.0f || it->screen_rect.height <= 0.0f)
            continue;
        if (button->label_text() == label)
            return button;
    }
    return nullptr;
}

} // namespace engine
