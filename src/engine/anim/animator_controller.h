// AnimatorController: the shared definition of an animator's states, bool parameters and transitions.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;

// A callable run with the animator that enters or leaves a state.
using AnimatorStateCallback = std::function<void(Animator&)>;

// One state: a clip of `length` seconds played at `speed`. The engine poses nothing itself; the
// frontend (or a game component) reads the clip name and the progress through it.
struct AnimatorState {
    std::string name;
    float length = 1.0f;
    float speed = 1.0f;
    bool looping = false;
    // The clip the state plays; the state's name when empty.
    std::string clip;
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;
};

// From `from` (or any state when `from` is empty) to `to`, once every condition holds and, with an
// exit time, once the state's clip has played that fraction of its length (1: its end). A
// transition without conditions always waits for its exit time (1 when none is given).
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exit_time;
};

// Built once (say in a template) and shared by every animator that plays it. The first state
// added is where an animator begins. Mistakes in the definition (a duplicate state, a transition
// naming no state) are logged as errors and the offending entry is left out.
class AnimatorController {
public:
    // Names a transition's `from` to mean every state.
    static constexpr const char* any_state = "";

    AnimatorController& add_parameter(std::string name, bool initial = false);
    AnimatorController& add_state(AnimatorState state);
    AnimatorController& add_state(std::string name, float length = 1.0f, bool looping = false,
                                  std::string clip = {});
    AnimatorController& add_transition(AnimatorTransition transition);
    AnimatorController& add_transition(std::string from, std::string to,
                                       std::vector<AnimatorCondition> conditions,
                                       std::optional<float> exit_time = {});
    // Shorthands: leave `from` for `to` when `parameter` reads `value`; go back from `from` to
    // `to` once its clip has ended.
    AnimatorController& add_bool_transition(std::string from, std::string to, std::string parameter,
                                            bool value = true);
    AnimatorController& add_return(std::string from, std::string to);
    // Run each time an animator enters or leaves the state (not when it begins in its first state).
    AnimatorController& add_enter_callback(std::string_view state, AnimatorStateCallback callback);
    AnimatorController& add_exit_callback(std::string_view state, AnimatorStateCallback callback);

    struct Parameter {
        std::string name;
        bool initial = false;
    };
    // A condition with its parameter resolved to an index into slots().
    struct SlotCondition {
        size_t slot;
        bool value;
    };
    // A transition with its states resolved to indices; `from` is npos for "any state".
    struct Link {
        size_t from;
        size_t to;
        std::vector<AnimatorCondition> conditions;
        std::optional<float> exit_time;
        // The same conditions by slot, so an animator checks them without comparing names.
        std::vector<SlotCondition> slot_conditions;
    };
    static constexpr size_t npos = static_cast<size_t>(-1);

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<Link>& links() const { return links_; }
    size_t state_index(std::string_view name) const;
    // Every parameter name the controller knows: the declared ones and those only a condition
    // names, each once, in the order first met. An animator keeps its values by these indices.
    const std::vector<std::string>& slots() const { return slots_; }
    size_t slot_index(std::string_view name) const;
    const std::vector<AnimatorStateCallback>& enter_callbacks(size_t state) const { return enter_[state]; }
    const std::vector<AnimatorStateCallback>& exit_callbacks(size_t state) const { return exit_[state]; }

private:
    size_t add_slot(std::string_view name);

    std::vector<Parameter> parameters_;
    std::vector<std::string> slots_;
    std::vector<AnimatorState> states_;
    std::vector<Link> links_;
    std::vector<std::vector<AnimatorStateCallback>> enter_;
    std::vector<std::vector<AnimatorStateCallback>> exit_;
};

} // namespace engine
