// Animator: a component that plays an animator controller's states, driven by bool parameters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/scene/component.h"

namespace engine {

// Each frame (in its update, on game time) the current state's clip advances by the frame step
// times `speed` times the state's own speed; then at most one transition is taken: transitions
// from any state first, then those from the current state, each in the order they were added.
// An "any state" transition never leads back into the state already playing. Taking one runs the
// left state's exit callbacks, then the entered state's enter callbacks, and the new clip starts
// at 0. A frame in which no time passes for the animator (speed 0, time scale 0) changes nothing:
// the state holds, whatever the parameters say, until time moves again.
// Conditions read only the parameters and a clip's time only grows, so a look at the transitions
// that takes none is not repeated until one of those could have changed the answer. When no
// transition can be taken before a parameter, the state, the speed or the controller changes
// (no exit time holds one back), the animator sleeps out of the update walk until then; its
// clip time is then worked out from the steps it missed, summed one by one as if it had been
// updated, so every reading of it is the same to the bit.
class Animator : public Component {
public:
    // Begins in the controller's first state with its declared parameters at their initial values;
    // this animator's own state callbacks are dropped (they named the old controller's states).
    void set_controller(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Parameters not declared by the controller may be set too; any unset one reads false.
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;

    // The playback speed multiplier of every clip (1 by default); negative counts as 0.
    float speed() const { return speed_; }
    void set_speed(float speed);

    // The state playing now, or nullptr without a controller (or with one that has no states).
    const AnimatorState* current_state() const;
    std::string_view current_state_name() const;
    bool in_state(std::string_view name) const;
    // Seconds of clip played in the current state.
    float state_time() const;
    // Clip time over clip length; goes past 1 once the clip has ended (a clip of no length reads 1).
    float normalized_time() const;
    // How far through its clip the state is, for the frontend to pose or squash by: 0..1, wrapping
    // for a looping clip and holding at 1 once a non-looping one has ended.
    float clip_progress() const;

    // Leaves the current state for `state` at once (running the callbacks), or restarts it.
    // An unknown name is logged and ignored.
    void play(std::string_view state);

    // Callbacks of this animator alone, run after the controller's own for that state.
    void add_state_enter_callback(std::string_view state, AnimatorStateCallback callback);
    void add_state_exit_callback(std::string_view state, AnimatorStateCallback callback);

    // One step of `seconds` of game time; the update calls it with the frame step.
    void advance(float seconds);

protected:
    void on_update() override;
    void on_missed_updates(const MissedUpdates& missed) override;

private:
    // The clip time one step of `seconds` adds in `state`; the update and the catching up after a
    // sleep both take it from here, so that both sum the very same floats.
    float clip_step(float seconds, const AnimatorState& state) const {
        return seconds * speed_ * state.speed;
    }
    // `time` with the clip steps of the missed walks added one at a time, in order.
    float time_after(float time, const MissedUpdates& missed) const;
    // The index of the state `name`, or npos after logging that it is missing.
    size_t state_named(std::string_view name, std::string_view purpose) const;
    bool conditions_hold(const AnimatorController::Link& link) const;
    bool slot_value(size_t slot) const;
    void change_state(size_t to);
    void run_callbacks(const std::vector<AnimatorStateCallback>& shared,
                       const std::multimap<size_t, AnimatorStateCallback>& own, size_t state);

    std::shared_ptr<const AnimatorController> controller_;
    // The values of the controller's parameter slots, by slot index (char: addressable, unlike
    // vector<bool>).
    std::vector<char> values_;
    // Parameters the controller does not name: nothing reads them but get_bool.
    std::map<std::string, bool, std::less<>> bools_;
    std::multimap<size_t, AnimatorStateCallback> own_enter_;
    std::multimap<size_t, AnimatorStateCallback> own_exit_;
    size_t state_ = 0;
    float state_time_ = 0.0f;
    float speed_ = 1.0f;
    // Counts state changes, so a change made by a callback wins over the one that ran it.
    uint64_t changes_ = 0;
    bool leaving_ = false; // the current state's exit callbacks are running
    // The last look at the transitions took none, and none can be taken until a parameter
    // changes, the state changes or the clip plays past `wake_at_` (the nearest exit time that
    // held a transition back). A ball at rest then costs its clip time and one compare a frame.
    bool settled_ = false;
    float wake_at_ = 0.0f;
    // While asleep: the clip time after the missed walks before `read_to_`, as last read, so a
    // reading goes on from the previous one instead of summing the whole sleep again.
    mutable float read_time_ = 0.0f;
    mutable uint64_t read_to_ = 0;
};

} // namespace engine
