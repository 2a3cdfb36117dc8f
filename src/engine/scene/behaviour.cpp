// Behaviour: routine ownership and named delayed calls.
#include "engine/scene/behaviour.h"

#include <algorithm>

#include "engine/run/delayed_calls.h"
#include "engine/run/routine_scheduler.h"
#include "engine/run/world.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Ties routines and named delayed calls to the behaviour that asked for them. The running and
// timing are done by the world's scheduler and delayed-call list, with this behaviour passed as
// owner, while routines_ holds the states so that they can be stopped together. The destructor
// touches those services only while a world exists, because world() is valid only then.
Behaviour::~Behaviour() {
    if (!World::exists())
        return;
    stop_all_routines();
    world().delayed_calls().cancel(*this);
}

RoutineHandle Behaviour::start_routine(Routine routine) {
    // Like the engine this stands in for, a routine cannot start on an inactive object.
    if (!object().active_in_hierarchy() || destroyed())
        return {};
    auto state = world().routines().start(std::move(routine), *this);
    return RoutineHandle(state);
}

void Behaviour::stop_routine(const RoutineHandle& handle) {
    // A handle whose state is gone, or whose routine another behaviour owns, is ignored.
    auto state = handle.lock();
    if (!state || state->owner != this)
        return;
    world().routines().stop(state);
    std::erase(routines_, state);
}

void Behaviour::stop_all_routines() {
    // Moved out first, so that a routine_finished call made during a stop edits the emptied member
    // and not the vector being walked.
    auto all = std::move(routines_);
    routines_.clear();
    for (auto& s : all)
        world().routines().stop(s);
}

size_t Behaviour::running_routine_count() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return s->alive(); }));
}

void Behaviour::invoke_after(std::string name, float delay, std::function<void()> call) {
    // The zero period is what sets this apart from invoke_repeating, which goes through the same
    // add.
    world().delayed_calls().add(*this, std::move(name), delay, 0.0f, std::move(call));
}

void Behaviour::invoke_repeating(std::string name, float delay, float period, std::function<void()> call) {
    world().delayed_calls().add(*this, std::move(name), delay, period, std::move(call));
}

void Behaviour::cancel_invoke(std::string_view name) {
    world().delayed_calls().cancel(*this, name);
}

bool Behaviour::is_invoking(std::string_view name) const {
    return world().delayed_calls().pending(*this, name);
}

void Behaviour::on_stopped_internal(bool object_deactivated) {
    // Delayed calls end with the component; routines only when the object goes inactive or away.
    world().delayed_calls().cancel(*this);
    if (object_deactivated)
        stop_all_routines();
}

void Behaviour::routine_started(const std::shared_ptr<RoutineState>& state) {
    // Pruning dead states at each start keeps the list from growing with them.
    std::erase_if(routines_, [](const auto& s) { return !s->alive(); });
    routines_.push_back(state);
}

void Behaviour::routine_finished(const RoutineState& state) {
    std::erase_if(routines_, [&](const auto& s) { return s.get() == &state; });
}

} // namespace engine
