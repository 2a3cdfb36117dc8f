// The UI event system.
#include "engine/ui/ui_event_system.h"

#include <vector>

#include "engine/run/input.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace engine {
namespace {

// Turns the frame's pointer input into button presses and clicks. On frames with pointer activity
// process hit-tests the cached draw list; a press then stores the button in pressed_, a hold
// updates that button's pressed flag, and a release clicks it if the pointer is over it again.
bool catches_presses(const UIDrawItem& item) {
    return (item.button && item.button->active_and_enabled()) ||
           (item.image && item.image->raycast_target()) || (item.text && item.text->raycast_target());
}

// Starts at the object itself and passes over disabled buttons, so an image two levels below an
// enabled button still finds it.
Button* button_above(SceneObject& object) {
    for (SceneObject* o = &object; o; o = o->parent())
        for (Button* b : o->find_components<Button>())
            if (b->active_and_enabled())
                return b;
    return nullptr;
}

} // namespace

const std::vector<UIDrawItem>& UIEventSystem::draw_list() const {
    Scene& scene = world().scene();
    const UILayoutKey key = ui_layout_key(scene);
    if (!(key == draw_list_key_)) {
        build_ui_draw_list(scene, draw_list_);
        draw_list_key_ = key;
        ++draw_list_builds_;
    }
    return draw_list_;
}

UIHit UIEventSystem::hit_test(Vector2 pixels) const {
    const std::vector<UIDrawItem>& items = draw_list();
    // Backwards, because the list runs back to front: with items 0, 1 and 2 under the point, 2 is
    // tried first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // Invisible elements catch nothing: a panel faded out but left active must not eat taps.
        if (pressable_alpha(*it->object) <= 0.0f || !catches_presses(*it) ||
            !it->screen_rect.contains(pixels))
            continue;
        // Skips rather than stops, so an element further down can still take the press.
        if (!effective_blocks_pointer(*it->object))
            continue;
        return {it->object, button_above(*it->object)};
    }
    return {};
}

void UIEventSystem::set_enabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        forget_press();
        pointer_over_ui_ = false;
    }
}

void UIEventSystem::forget_press() {
    if (Button* b = pressed_.get())
        b->pressed_ = false;
    pressed_.reset();
}

void UIEventSystem::process(const Input& input) {
    if (!enabled_)
        return;
    const bool relevant = input.pointer_went_down() || input.pointer_held() || input.pointer_went_up();
    if (!relevant) {
        pointer_over_ui_ = false;
        return;
    }
    const UIHit hit = hit_test(input.pointer_position());
    pointer_over_ui_ = hit.target != nullptr;

    if (input.pointer_went_down()) {
        forget_press();
        if (hit.button && hit.button->takes_presses()) {
            pressed_ = hit.button;
            hit.button->pressed_ = true;
        }
        return;
    }

    // Copied before forget_press clears the reference, since the release below still compares it
    // with the hit.
    Button* pressed = pressed_.get();
    // The press is dropped for good: a button that takes presses again before the release gets no
    // click.
    if (pressed && !pressed->takes_presses()) {
        forget_press();
        return;
    }
    if (input.pointer_went_up()) {
        forget_press();
        // The press is cleared before the callbacks run, so a callback may switch the system off,
        // destroy the button or start another press without tripping over this one.
        if (pressed && hit.button == pressed)
            pressed->click();
        return;
    }
    // Sliding off clears only the button's flag; pressed_ stays, so sliding back sets the flag
    // again and a release there clicks.
    if (pressed)
        pressed->pressed_ = hit.button == pressed;
}

} // namespace engine
