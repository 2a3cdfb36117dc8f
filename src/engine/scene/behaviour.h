// Behaviour: a component that runs routines and named delayed calls.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run/routine.h"
#include "engine/scene/component.h"

namespace engine {

class Behaviour : public Component {
public:
    ~Behaviour() override;

    // Runs the routine's first step now. The routine ends, without resuming, when this
    // behaviour's object is deactivated or destroyed.
    RoutineHandle start_routine(Routine routine);
    void stop_routine(const RoutineHandle& handle);
    void stop_all_routines();
    size_t running_routine_count() const;

    // Named calls on game time; they stop when this behaviour is disabled or destroyed.
    void invoke_after(std::string name, float delay, std::function<void()> call);
    void invoke_repeating(std::string name, float delay, float period, std::function<void()> call);
    void cancel_invoke(std::string_view name = {});
    bool is_invoking(std::string_view name = {}) const;

protected:
    void on_stopped_internal(bool object_deactivated) override;

private:
    friend class RoutineScheduler;
    void routine_started(const std::shared_ptr<RoutineState>& state);
    void routine_finished(const RoutineState& state);

    std::vector<std::shared_ptr<RoutineState>> routines_;
};

} // namespace engine
