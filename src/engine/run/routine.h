// Routines: work that spans frames, written as C++20 coroutines that await frames, seconds or conditions.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Behaviour;
struct RoutineState;

// The return type of a routine:
//
//   Routine Mover::Slide() { ...; co_await wait_seconds(0.3f); ... }
//   start_routine(Slide());
//
// A routine does nothing until a behaviour starts it; its first step then runs inside that call.
class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// What a running routine is waiting for.
enum class WaitKind { none, next_frame, end_of_frame, scaled_seconds, real_seconds, condition };

struct RoutineState {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    bool running = false;
    bool stopped = false;
    bool finished = false;
    std::exception_ptr error;

    bool alive() const { return !stopped && !finished; }
};

// A handle to a started routine, for stopping just that one.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const {
        auto s = state_.lock();
        return s && s->alive();
    }
    std::shared_ptr<RoutineState> lock() const { return state_.lock(); }

private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
// Registers the suspended routine with the current world's scheduler.
void schedule_wait(RoutineState& state, WaitKind kind, double seconds, std::function<bool()> condition);
} // namespace detail

// The awaitables. Each resumes the routine in a later frame's routine phase, except
// end_of_frame, which resumes it after this frame's render.
struct WaitAwaitable {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::schedule_wait(*h.promise().state, kind, seconds, std::move(condition));
    }
    void await_resume() const noexcept {}
};

inline WaitAwaitable next_frame() {
    return {WaitKind::next_frame, 0.0, {}};
}
inline WaitAwaitable end_of_frame() {
    return {WaitKind::end_of_frame, 0.0, {}};
}
// Seconds of game time: held while the time scale is 0.
inline WaitAwaitable wait_seconds(float seconds) {
    return {WaitKind::scaled_seconds, seconds, {}};
}
// Seconds of unscaled time.
inline WaitAwaitable wait_real_seconds(float seconds) {
    return {WaitKind::real_seconds, seconds, {}};
}
// Checked once per frame in the routine phase, from the next frame on.
inline WaitAwaitable wait_until(std::function<bool()> condition) {
    return {WaitKind::condition, 0.0, std::move(condition)};
}

} // namespace engine
