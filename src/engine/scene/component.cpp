// Component lifecycle bookkeeping.
#include "engine/scene/component.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/update_steps.h"

namespace engine {

// Turns enabling, disabling and creation into lifecycle hooks, with flags that make a repeated
// request do nothing. set_enabled stores the flag first and goes on to the hooks only for a
// created, live component on an active object. Sleep and wake requests are passed to the owning
// scene.
Component::~Component() {
    token_->alive = false;
}

Transform& Component::transform() const {
    return object_->transform();
}

Scene& Component::scene() const {
    return object_->scene();
}

bool Component::active_and_enabled() const {
    return enabled_ && token_->alive && object_ && object_->active_in_hierarchy();
}

void Component::note_ui_change() const {
    if (object_)
        object_->scene().note_ui_change();
}

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (shapes_ui_)
        note_ui_change();
    if (!created_ || !object_->active_in_hierarchy() || destroyed())
        return;
    if (enabled)
        run_enable();
    else
        run_disable(false);
}

void Component::run_create() {
    if (created_)
        return;
    created_ = true;
    on_create();
}

void Component::run_enable() {
    if (enable_in_effect_ || !enabled_)
        return;
    // Set before the hook, so that a set_enabled(false) made inside on_enable gets past the guard
    // in run_disable.
    enable_in_effect_ = true;
    on_enable();
}

void Component::sleep_updates(bool count_missed) {
    if (object_)
        object_->scene().sleep(*this, count_missed);
}

void Component::wake_from_sleep() {
    object_->scene().wake(*this);
}

MissedUpdates Component::missed_updates() const {
    return asleep_ ? object_->scene().missed_updates(*this) : MissedUpdates();
}

void Component::run_disable(bool object_deactivated) {
    if (!enable_in_effect_)
        return;
    // Waking comes first, so a counting sleeper receives its missed steps before on_disable runs.
    wake_updates();
    enable_in_effect_ = false;
    on_disable();
    on_stopped_internal(object_deactivated);
}

} // namespace engine
