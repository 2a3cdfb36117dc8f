// The routine scheduler: resumes waiting routines at their phase of the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/run/routine.h"

namespace engine {

class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();

    // Runs the first step of `routine` now, on behalf of `owner`.
    std::shared_ptr<RoutineState> start(Routine routine, Behaviour& owner);
    // Ends a routine without resuming it. Safe from inside the routine itself.
    void stop(const std::shared_ptr<RoutineState>& state);

    void wait(RoutineState& state, WaitKind kind, double seconds, std::function<bool()> condition);

    // Phase 6: routines waiting for a frame, for seconds or for a condition.
    void resume_due();
    // Phase 9: routines waiting for the end of the frame.
    void resume_end_of_frame();

    size_t waiting_count() const { return waits_.size(); }

private:
    struct Wait {
        std::shared_ptr<RoutineState> state;
        WaitKind kind;
        double deadline;
        uint64_t frame;
        std::function<bool()> condition;
    };

    void resume(const std::shared_ptr<RoutineState>& state);
    bool due(const Wait& wait) const;
    // Resumes, in registration order, every live wait `ready` accepts; routines that begin waiting
    // meanwhile queue behind the ones kept.
    void resume_where(const std::function<bool(const Wait&)>& ready);

    const Time& time_;
    std::vector<Wait> waits_;
    std::vector<std::shared_ptr<RoutineState>> current_; // the routine being resumed, innermost last
};

} // namespace engine
