// The animator's step: clip time, transitions and the state callbacks.
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/run/log.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/update_steps.h"

namespace engine {

// Waking comes first, since the missed steps belong to the old controller's state and must be
// summed with its speed. The first state is taken up without running its enter callbacks.
void Animator::set_controller(std::shared_ptr<const AnimatorController> controller) {
    wake_updates();
    controller_ = std::move(controller);
    bools_.clear();
    values_.clear();
    own_enter_.clear();
    own_exit_.clear();
    if (controller_) {
        values_.assign(controller_->slots().size(), 0);
        for (const auto& parameter : controller_->parameters())
            values_[controller_->slot_index(parameter.name)] = parameter.initial ? 1 : 0;
    }
    state_ = 0;
    state_time_ = 0.0f;
    settled_ = false;
    // Counts as a state change, so a change_state whose exit callback swapped the controller stops
    // instead of entering an index meant for the old one.
    ++changes_;
}

void Animator::set_bool(std::string_view name, bool value) {
    const size_t slot = controller_ ? controller_->slot_index(name) : AnimatorController::npos;
    // The compare also turns away npos and any slot the controller gained after values_ was sized;
    // such names are kept in bools_.
    if (slot < values_.size()) {
        const char stored = value ? 1 : 0;
        // Setting a declared parameter to the value it already has wakes nothing, so callers may
        // repeat it every frame without ending the sleep.
        if (values_[slot] != stored) {
            values_[slot] = stored;
            settled_ = false;
            wake_updates();
        }
        return;
    }
    if (auto it = bools_.find(name); it != bools_.end())
        it->second = value;
    else
        bools_.emplace(std::string(name), value);
    settled_ = false;
    wake_updates();
}

void Animator::set_speed(float speed) {
    // Written so that NaN fails the test and becomes 0 like a negative speed.
    const float kept = speed > 0.0f ? speed : 0.0f;
    if (kept == speed_)
        return;
    // The steps missed so far were played at the old speed.
    wake_updates();
    speed_ = kept;
}

// While the animator sleeps, state_time_ is out of date. The reading adds the walks missed since
// the last reading and remembers where it stopped, without waking anything.
float Animator::state_time() const {
    if (!updates_asleep())
        return state_time_;
    const MissedUpdates missed = missed_updates();
    read_time_ = time_after(read_time_, missed.since(read_to_));
    read_to_ = missed.end();
    return read_time_;
}

float Animator::time_after(float time, const MissedUpdates& missed) const {
    const AnimatorState* state = current_state();
    if (!state)
        return time;
    missed.for_each([&](float seconds, uint64_t walks) {
        const float step = clip_step(seconds, *state);
        if (!(step > 0.0f))
            return;
        // Added one by one, not multiplied, because floats round at each addition: ten steps of
        // 0.1 sum to slightly more than 1.
        for (uint64_t i = 0; i < walks; ++i)
            time += step;
    });
    return time;
}

// Goes on from the last reading, so walks that state_time has already counted are not added twice.
void Animator::on_missed_updates(const MissedUpdates& missed) {
    state_time_ = time_after(read_time_, missed.since(read_to_));
    read_time_ = state_time_;
    read_to_ = missed.end();
}

bool Animator::get_bool(std::string_view name) const {
    const size_t slot = controller_ ? controller_->slot_index(name) : AnimatorController::npos;
    if (slot < values_.size())
        return values_[slot] != 0;
    const auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

bool Animator::slot_value(size_t slot) const {
    // A slot the controller gained after this animator took it up is kept by name.
    return slot < values_.size() ? values_[slot] != 0 : get_bool(controller_->slots()[slot]);
}

const AnimatorState* Animator::current_state() const {
    if (!controller_ || state_ >= controller_->states().size())
        return nullptr;
    return &controller_->states()[state_];
}

std::string_view Animator::current_state_name() const {
    const AnimatorState* state = current_state();
    return state ? std::string_view(state->name) : std::string_view();
}

bool Animator::in_state(std::string_view name) const {
    const AnimatorState* state = current_state();
    return state && state->name == name;
}

float Animator::normalized_time() const {
    const AnimatorState* state = current_state();
    if (!state)
        return 0.0f;
    return state->length > 0.0f ? state_time() / state->length : 1.0f;
}

float Animator::clip_progress() const {
    const AnimatorState* state = current_state();
    if (!state)
        return 0.0f;
    const float t = normalized_time();
    if (!state->looping)
        return std::clamp(t, 0.0f, 1.0f);
    // A looping clip of length 2 at time 5 has played 2.5 times and reads 0.5; a non-looping one
    // reads 1.
    return t - std::floor(t);
}

size_t Animator::state_named(std::string_view name, std::string_view purpose) const {
    const size_t index = controller_ ? controller_->state_index(name) : AnimatorController::npos;
    if (index == AnimatorController::npos)
        log_error("Animator on " + object().name() + ": no state '" + std::string(name) + "' " +
                  std::string(purpose));
    return index;
}

void Animator::play(std::string_view name) {
    if (const size_t index = state_named(name, "to play"); index != AnimatorController::npos)
        change_state(index);
}

void Animator::add_state_enter_callback(std::string_view state, AnimatorStateCallback callback) {
    if (const size_t index = state_named(state, "for an enter callback"); index != AnimatorController::npos)
        own_enter_.emplace(index, std::move(callback));
}

void Animator::add_state_exit_callback(std::string_view state, AnimatorStateCallback callback) {
    if (const size_t index = state_named(state, "for an exit callback"); index != AnimatorController::npos)
        own_exit_.emplace(index, std::move(callback));
}

void Animator::on_update() {
    advance(time().delta());
    // Until something wakes it, each update would only add its step to the clip time.
    if (settled_ && wake_at_ == std::numeric_limits<float>::infinity()) {
        sleep_updates(true);
        read_time_ = state_time_;
        read_to_ = missed_updates().first();
    }
}

// A direct call may come during a sleep, so the missed steps are brought in before this one is
// added.
void Animator::advance(float seconds) {
    wake_updates();
    const AnimatorState* state = current_state();
    if (!state)
        return;
    const float step = clip_step(seconds, *state);
    if (!(step > 0.0f))
        return;
    state_time_ += step;
    const float played = normalized_time();
    // With a clip of length 2 and a nearest exit time of 0.8, the links are not looked at again
    // until the clip time reaches 1.6.
    if (settled_ && played < wake_at_)
        return;
    float wake_at = std::numeric_limits<float>::infinity();
    // Two passes over one list: links from any state, then those of the current state.
    for (const bool from_any : {true, false})
        for (const auto& link : controller_->links()) {
            if (from_any != (link.from == AnimatorController::npos))
                continue;
            if (from_any ? link.to == state_ : link.from != state_)
                continue;
            // The nearest exit time is kept whether or not the link's conditions hold now. With
            // links at 0.5 and 0.9 the next look comes at 0.5; if that link's conditions fail, the
            // one after comes at 0.9.
            if (link.exit_time && played < *link.exit_time) {
                wake_at = std::min(wake_at, *link.exit_time);
                continue;
            }
            // Failing conditions keep failing until a parameter changes (which unsettles).
            if (!conditions_hold(link))
                continue;
            change_state(link.to);
            // The walk must end here: a callback may have replaced the controller that owns these
            // links. The animator stays unsettled, so the next step looks at the new state's
            // links.
            return;
        }
    settled_ = true;
    wake_at_ = wake_at;
}

bool Animator::conditions_hold(const AnimatorController::Link& link) const {
    return std::all_of(
        link.slot_conditions.begin(), link.slot_conditions.end(),
        [&](const AnimatorController::SlotCondition& c) { return slot_value(c.slot) == c.value; });
}

void Animator::change_state(size_t to) {
    // The state left may be read by its exit callbacks, with its time up to date.
    wake_updates();
    // Held here so a callback that swaps the controller cannot free the lists being walked.
    const auto controller = controller_;
    const uint64_t change = ++changes_;
    settled_ = false;
    // A change asked for by an exit callback leaves a state already being left: its exit
    // callbacks do not run a second time.
    if (!leaving_) {
        leaving_ = true;
        // Clears the flag on leaving the block even when a callback throws; left set, it would
        // silence all later exit callbacks.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{leaving_};
        run_callbacks(controller->exit_callbacks(state_), own_exit_, state_);
    }
    // A newer change was made by an exit callback and has already run to its end. If leaving A for
    // B plays C, C is entered and B never is.
    if (changes_ != change)
        return;
    // Set before the enter callbacks, so they read the new state at time 0 and a change they ask
    // for leaves that state properly.
    state_ = to;
    state_time_ = 0.0f;
    run_callbacks(controller->enter_callbacks(to), own_enter_, to);
}

void Animator::run_callbacks(const std::vector<AnimatorStateCallback>& shared,
                             const std::multimap<size_t, AnimatorStateCallback>& own, size_t state) {
    // Copies: a callback may add callbacks, which would move the ones being run.
    std::vector<AnimatorStateCallback> calls(shared.begin(), shared.end());
    // Equal keys in a multimap keep their insertion order, so this animator's callbacks run as
    // added, after the shared ones. A state change by one does not stop the rest.
    const auto [first, last] = own.equal_range(state);
    for (auto it = first; it != last; ++it)
        calls.push_back(it->second);
    for (const auto& call : calls)
        if (call)
            call(*this);
}

} // namespace engine
