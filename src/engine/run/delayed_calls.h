// Named delayed and repeated calls on game time, owned by a behaviour.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;
class Time;

class DelayedCalls {
public:
    explicit DelayedCalls(const Time& time) : time_(time) {}

    // Runs `call` after `delay` seconds of game time and then, when `period` > 0, every `period` seconds.
    void add(Behaviour& owner, std::string name, float delay, float period, std::function<void()> call);
    // Cancels the owner's calls with that name (all of them when `name` is empty).
    void cancel(const Behaviour& owner, std::string_view name = {});
    bool pending(const Behaviour& owner, std::string_view name = {}) const;

    // Phase 6: runs the calls that are due, in the order they fall due (ties: the order they were made).
    void run_due();

private:
    struct Call {
        uint64_t id;
        const Behaviour* owner;
        std::string name;
        double due;
        float period;
        uint64_t frame;
        std::function<void()> call;
        bool cancelled = false;
    };

    const Time& time_;
    std::vector<Call> calls_;
    uint64_t next_id_ = 1;
};

} // namespace engine
