// Tween handles: shaping a tween after it is made, and ending it early.
#include "engine/anim/tween.h"

#include <utility>

#include "engine/anim/tween_state.h"
#include "engine/anim/tweens.h"

namespace engine {
namespace {

// The state behind a handle while its tween has not ended (its target may still be gone).
std::shared_ptr<TweenState> open(const std::weak_ptr<TweenState>& handle) {
    // The locked pointer shares ownership, so the state outlives the calling method even if a
    // sweep drops it from the runner's list meanwhile.
    auto state = handle.lock();
    return state && !state->ended ? state : nullptr;
}

} // namespace

Tween Tween::eased(Ease ease) const {
    if (auto state = open(state_)) {
        state->ease = ease;
        // A curve takes precedence over the ease when values are written, so an earlier curve has
        // to go for this ease to show.
        state->curve.reset();
    }
    return *this;
}

Tween Tween::eased(Curve curve) const {
    if (auto state = open(state_))
        state->curve = std::move(curve);
    return *this;
}

Tween Tween::unscaled(bool on_unscaled_time) const {
    if (auto state = open(state_))
        state->unscaled = on_unscaled_time;
    return *this;
}

Tween Tween::named(std::string id) const {
    if (auto state = open(state_))
        state->id = std::move(id);
    return *this;
}

Tween Tween::after(float seconds) const {
    // Kept as given; the runner treats a negative delay as zero whenever it works out the start
    // time.
    if (auto state = open(state_))
        state->delay = seconds;
    return *this;
}

Tween Tween::then(std::function<void()> action) const {
    if (auto state = open(state_))
        state->on_done = std::move(action);
    return *this;
}

Tween Tween::each_step(std::function<void()> callback) const {
    if (auto state = open(state_))
        state->on_step = std::move(callback);
    return *this;
}

Tween Tween::bound_to_token(const std::shared_ptr<LifeToken>& token) const {
    if (auto state = open(state_)) {
        // Replaces any earlier target. A null token still sets has_target, so the tween then reads
        // as having lost its target.
        state->target = token;
        state->has_target = true;
    }
    return *this;
}

bool Tween::running() const {
    const auto state = state_.lock();
    return state && state->live();
}

void Tween::kill() const {
    if (auto state = open(state_)) {
        // Killing only marks the state; the sweep then removes it, or leaves it for later when
        // called from inside a walk.
        state->owner->kill_state(*state);
        state->owner->sweep();
    }
}

void Tween::complete() const {
    if (auto state = open(state_))
        state->owner->complete_one(*state);
}

} // namespace engine
