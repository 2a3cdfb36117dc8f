// Building an animator controller, checking each entry as it is added.
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <utility>

#include "engine/run/log.h"

namespace engine {

// Builds the tables an animator plays from, turning names into indices as entries arrive. States
// and their enter and exit callback lists share one index, while transitions become links holding
// state indices and parameter slots. Names are looked up at the moment of the call, so a state has
// to be added before a transition or callback that refers to it. Parameters have no such order,
// because a condition creates the slot it needs. A rejected entry is logged and the controller is
// still returned, so a chain of calls carries on.
AnimatorController& AnimatorController::add_parameter(std::string name, bool initial) {
    // Takes the slot while `name` is still intact, since the push_back below moves the string
    // away.
    add_slot(name);
    const auto same = [&](const Parameter& p) { return p.name == name; };
    // Declaring a name again overwrites its initial value in place, so parameters_ holds one entry
    // per name.
    if (auto it = std::find_if(parameters_.begin(), parameters_.end(), same); it != parameters_.end())
        it->initial = initial;
    else
        parameters_.push_back({std::move(name), initial});
    return *this;
}

AnimatorController& AnimatorController::add_state(AnimatorState state) {
    // An empty name is refused because an empty `from` already means any state, which would leave
    // such a state impossible to leave by name.
    if (state.name.empty() || state_index(state.name) != npos) {
        log_error("AnimatorController: a state needs a name of its own; left out: '" + state.name + "'");
        return *this;
    }
    if (state.clip.empty())
        state.clip = state.name;
    states_.push_back(std::move(state));
    // Both callback lists grow in step with states_, so an index from state_index() is valid in
    // all three; the callback getters index without a bounds check.
    enter_.emplace_back();
    exit_.emplace_back();
    return *this;
}

AnimatorController& AnimatorController::add_state(std::string name, float length, bool looping,
                                                  std::string clip) {
    AnimatorState state;
    state.name = std::move(name);
    state.length = length;
    state.looping = looping;
    state.clip = std::move(clip);
    return add_state(std::move(state));
}

AnimatorController& AnimatorController::add_transition(AnimatorTransition transition) {
    // npos arises here both for "any state" and for an unknown name, so the check below also looks
    // at whether `from` is empty to tell them apart.
    const size_t from = transition.from.empty() ? npos : state_index(transition.from);
    const size_t to = state_index(transition.to);
    if ((!transition.from.empty() && from == npos) || to == npos) {
        log_error("AnimatorController: transition from '" + transition.from + "' to '" + transition.to +
                  "' names a state that does not exist; left out");
        return *this;
    }
    if (transition.conditions.empty() && !transition.exit_time)
        transition.exit_time = 1.0f;
    std::vector<SlotCondition> slot_conditions;
    slot_conditions.reserve(transition.conditions.size());
    // A parameter that was never declared gets its slot here without entering parameters_. With
    // slots {run}, conditions on run and jump resolve to slots 0 and 1.
    for (const AnimatorCondition& condition : transition.conditions)
        slot_conditions.push_back({add_slot(condition.parameter), condition.value});
    links_.push_back(
        {from, to, std::move(transition.conditions), transition.exit_time, std::move(slot_conditions)});
    return *this;
}

AnimatorController& AnimatorController::add_transition(std::string from, std::string to,
                                                       std::vector<AnimatorCondition> conditions,
                                                       std::optional<float> exit_time) {
    return add_transition(
        AnimatorTransition{std::move(from), std::move(to), std::move(conditions), exit_time});
}

AnimatorController& AnimatorController::add_bool_transition(std::string from, std::string to,
                                                            std::string parameter, bool value) {
    // With a condition present and no exit time given, the link keeps no exit time, so it need not
    // wait for the clip.
    return add_transition(std::move(from), std::move(to), {{std::move(parameter), value}});
}

AnimatorController& AnimatorController::add_return(std::string from, std::string to) {
    return add_transition(std::move(from), std::move(to), {}, 1.0f);
}

AnimatorController& AnimatorController::add_enter_callback(std::string_view state,
                                                           AnimatorStateCallback callback) {
    const size_t index = state_index(state);
    if (index == npos) {
        log_error("AnimatorController: no state '" + std::string(state) + "' for an enter callback");
        return *this;
    }
    enter_[index].push_back(std::move(callback));
    return *this;
}

AnimatorController& AnimatorController::add_exit_callback(std::string_view state,
                                                          AnimatorStateCallback callback) {
    const size_t index = state_index(state);
    if (index == npos) {
        log_error("AnimatorController: no state '" + std::string(state) + "' for an exit callback");
        return *this;
    }
    exit_[index].push_back(std::move(callback));
    return *this;
}

size_t AnimatorController::state_index(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name)
            return i;
    return npos;
}

size_t AnimatorController::slot_index(std::string_view name) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i] == name)
            return i;
    return npos;
}

size_t AnimatorController::add_slot(std::string_view name) {
    // Slots are only appended, never removed or reordered, so the indices already stored in links
    // stay right as more names arrive.
    if (const size_t index = slot_index(name); index != npos)
        return index;
    slots_.emplace_back(name);
    return slots_.size() - 1;
}

} // namespace engine
