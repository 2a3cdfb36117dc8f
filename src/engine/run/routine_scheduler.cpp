// Starting, waiting, resuming and stopping routines.
#include "engine/run/routine_scheduler.h"

#include <algorithm>

#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/behaviour.h"

namespace engine {

// Runs coroutines one step at a time and owns them while they are suspended. start() runs the
// first step at once; a co_await reaches wait() through schedule_wait() and queues an entry in
// waits_. The two resume passes go through resume_where(), which steps the ready entries and keeps
// the others. Stepping happens only in resume(), which also destroys a frame that ended or was
// stopped during its step.
void Routine::promise_type::unhandled_exception() {
    if (state)
        state->error = std::current_exception();
}

namespace detail {
void schedule_wait(RoutineState& state, WaitKind kind, double seconds, std::function<bool()> condition) {
    world().routines().wait(state, kind, seconds, std::move(condition));
}
} // namespace detail

RoutineScheduler::~RoutineScheduler() {
    for (auto& w : waits_)
        if (w.state->handle) {
            // Destroying the frame releases the promise's reference to the state; w.state keeps it
            // alive for the next line.
            w.state->handle.destroy();
            w.state->handle = {};
        }
}

std::shared_ptr<RoutineState> RoutineScheduler::start(Routine routine, Behaviour& owner) {
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.release();
    state->owner = &owner;
    // Must be set before the first step, since a co_await reads the state from the promise. State
    // and frame now refer to each other until the frame is destroyed.
    state->handle.promise().state = state;
    owner.routine_started(state);
    resume(state);
    return state;
}

void RoutineScheduler::stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || !state->alive())
        return;
    state->stopped = true;
    if (!state->running && state->handle) {
        state->handle.destroy();
        state->handle = {};
    }
    // A running routine is destroyed by resume() once it next suspends.
}

void RoutineScheduler::wait(RoutineState& state, WaitKind kind, double seconds,
                            std::function<bool()> condition) {
    // A 0.3 second wait begun at 10.0 on its clock is due at 10.3; due() ignores the deadline for
    // frame and condition waits.
    const double clock = kind == WaitKind::real_seconds ? time_.unscaled_time() : time_.time();
    waits_.push_back(
        {state.handle.promise().state, kind, clock + seconds, time_.frames_begun(), std::move(condition)});
}

bool RoutineScheduler::due(const Wait& w) const {
    if (w.frame >= time_.frames_begun())
        return false; // never in the frame that began the wait
    switch (w.kind) {
        case WaitKind::next_frame:
            return true;
        case WaitKind::scaled_seconds:
            return time_.time() >= w.deadline;
        case WaitKind::real_seconds:
            return time_.unscaled_time() >= w.deadline;
        case WaitKind::condition:
            // An empty condition counts as met.
            return !w.condition || w.condition();
        case WaitKind::end_of_frame:
        case WaitKind::none:
            return false;
    }
    return false;
}

void RoutineScheduler::resume_due() {
    resume_where([this](const Wait& w) { return w.kind != WaitKind::end_of_frame && due(w); });
}

void RoutineScheduler::resume_end_of_frame() {
    // Without a frame check, a wait begun earlier in this frame ends in this same frame.
    resume_where([](const Wait& w) { return w.kind == WaitKind::end_of_frame; });
}

void RoutineScheduler::resume_where(const std::function<bool(const Wait&)>& ready) {
    // Moved out first, because a resumed routine may add to waits_ during the loop; those new
    // entries are not looked at in this pass.
    auto pending = std::move(waits_);
    waits_.clear();
    std::vector<Wait> kept;
    for (auto& w : pending) {
        if (!w.state->alive())
            continue;
        if (ready(w))
            resume(w.state);
        else
            kept.push_back(std::move(w));
    }
    // Keep registration order: what was waiting before comes before what began waiting now.
    kept.insert(kept.end(), std::make_move_iterator(waits_.begin()), std::make_move_iterator(waits_.end()));
    waits_ = std::move(kept);
}

void RoutineScheduler::resume(const std::shared_ptr<RoutineState>& state) {
    if (!state->alive() || !state->handle)
        return;
    state->running = true;
    // A stack, since a routine may start another within its own step.
    current_.push_back(state);
    state->handle.resume();
    current_.pop_back();
    state->running = false;
    // After stop() during the step, the frame is destroyed here, but the owner is told only of
    // routines that were not stopped.
    if (state->handle.done() || state->stopped) {
        state->finished = true;
        state->handle.destroy();
        state->handle = {};
        if (state->owner && !state->stopped)
            state->owner->routine_finished(*state);
    }
    if (state->error) {
        auto error = std::exchange(state->error, nullptr);
        std::rethrow_exception(error);
    }
}

} // namespace engine
